// The string capabilities of the terminal's description as the front-end
// sends them: parameters put in and padding interpreted, never passed on as
// text.
#pragma once

#include <string>

namespace popwin::term {

// A string capability of the description loaded, or empty where it has none.
[[nodiscard]] std::string CapabilityString(const char* name);

// Appends a capability with its parameters put in (those it names; the rest
// are ignored), its padding sent as the terminal library's own output routine
// sends it: each `$<ms>` becomes the pad characters the terminal needs at its
// speed, which are none for a terminal with XON/XOFF flow control or slower
// than its padding rate unless the delay is marked mandatory (`/`), and
// never the text `$<ms>` itself. The padding is read from the capability as
// written, not from the bytes after the parameters are in, where a row or a
// column sent as a character ('$', '<') would be taken for padding. Null
// appends nothing.
void AppendCapability(std::string& bytes, const char* capability, int first = 0, int second = 0);

}  // namespace popwin::term
