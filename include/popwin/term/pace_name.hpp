// The display's pace by the names a user gives it, on a command line or in
// the environment, and the version a program reports.
#pragma once

#include <optional>
#include <string_view>

#include "popwin/emu/retrace_clock.hpp"

namespace popwin::term {

// The names, as a message lists them.
inline constexpr std::string_view kPaceNames = "off, adapter, cga or mono";

// "off", "adapter", "cga" or "mono", in any letter case; nothing for any
// other text.
[[nodiscard]] std::optional<emu::Pace> PaceNamed(std::string_view name);

// popwin's version, as its package gives it ("0.1.0").
[[nodiscard]] std::string_view Version();

}  // namespace popwin::term
