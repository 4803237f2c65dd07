#include "popwin/term/pace_name.hpp"

namespace popwin::term {

std::optional<emu::Pace> PaceNamed(std::string_view name) {
  if (name == "off") return emu::Pace::Off;
  if (name == "adapter") return emu::Pace::Adapter;
  if (name == "cga") return emu::Pace::Cga;
  if (name == "mono") return emu::Pace::Mono;
  return std::nullopt;
}

}  // namespace popwin::term
