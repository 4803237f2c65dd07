// The display's pace by the names a user gives it, on a command line or in
// the environment.
#pragma once

#include <optional>
#include <string_view>

#include "popwin/emu/retrace_clock.hpp"

namespace popwin::term {

// The names, as a message lists them.
inline constexpr std::string_view kPaceNames = "off, adapter, cga or mono";

// "off", "adapter", "cga" or "mono", exactly; nothing for any other text.
[[nodiscard]] std::optional<emu::Pace> PaceNamed(std::string_view name);

}  // namespace popwin::term
