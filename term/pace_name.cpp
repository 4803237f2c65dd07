/*
 * Looks up a pace by name, in either letter case, in a small fixed table, and gives the version
 * text.
 */
#include "popwin/term/pace_name.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace popwin::term {

namespace {

struct NamedPace {
  std::string_view name;
  emu::Pace pace;
};

constexpr std::array<NamedPace, 4> kPaces = {
    NamedPace{"off", emu::Pace::Off}, NamedPace{"adapter", emu::Pace::Adapter},
    NamedPace{"cga", emu::Pace::Cga}, NamedPace{"mono", emu::Pace::Mono}};

}  // namespace

std::optional<emu::Pace> PaceNamed(std::string_view name) {
  for (const NamedPace& named : kPaces) {
    // Only the given side is lowered, so the table's names must stay in lower case. Both ends are
    // passed, so the lengths must agree too: "CGA" matches, "cg" does not.
    const bool same = std::equal(name.begin(), name.end(), named.name.begin(), named.name.end(),
                                 [](char given, char known) {
                                   return std::tolower(static_cast<unsigned char>(given)) == known;
                                 });
    if (same) return named.pace;
  }
  return std::nullopt;
}

std::string_view Version() { return POPWIN_VERSION; }

}  // namespace popwin::term
