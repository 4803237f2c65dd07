// Bytes from outside (a script, a command line, the environment) made safe to
// quote in a message for a terminal.
#pragma once

#include <string>
#include <string_view>

namespace popwin {

// `bytes` with every byte outside printable ASCII (below 0x20, 0x7F, and 0x80
// and above) written as \xHH in lower-case hex, and a quote or backslash with
// a backslash before it; printable ASCII stays as it is. The result holds no
// control byte, so a message that quotes it cannot move a terminal's cursor,
// set its title or write its clipboard.
[[nodiscard]] std::string Printable(std::string_view bytes);

}  // namespace popwin
