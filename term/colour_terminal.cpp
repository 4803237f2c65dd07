/*
 * Derives the name of a terminal's direct-colour description by string work alone, reading neither
 * the environment nor the description database.
 */
#include "term/colour_terminal.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace popwin::term {

namespace {

// The four-iterator std::equal compares lengths too, so "truecolor1" does not match "truecolor".
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<std::string> DirectColourTerminal(const char* term, const char* colourTerm) {
  if (term == nullptr || colourTerm == nullptr) return std::nullopt;
  const std::string_view colours = colourTerm;
  if (!SameIgnoringCase(colours, "truecolor") && !SameIgnoringCase(colours, "24bit")) {
    return std::nullopt;
  }
  const std::string_view name = term;
  // Without a '-', find gives npos and substr keeps the whole name: "xterm" becomes
  // "xterm-direct".
  const std::string_view base = name.substr(0, name.find('-'));
  if (base.empty() || name.find("-direct") != std::string_view::npos) return std::nullopt;
  return std::string(base) + "-direct";
}

}  // namespace popwin::term
