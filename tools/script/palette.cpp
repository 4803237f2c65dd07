#include "tools/script/palette.hpp"

#include <array>

#include "popwin/emu/machine.hpp"

namespace popwin::script {

namespace {

constexpr std::array<std::string_view, 16> kCga = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

constexpr int kBlack = 0;
constexpr int kLightGrey = 7;
constexpr int kWhite = 15;
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kBrightBit = 0x08;

CellLook MonochromeLook(std::uint8_t attr) {
  const int foreground = attr & 0x07;
  const int background = (attr >> 4) & 0x07;
  const bool blink = (attr & kBlinkBit) != 0;
  if (background == 7 && foreground == 0) {
    return CellLook{kCga[kBlack], kCga[kLightGrey], blink, false};
  }
  if (foreground == 0) return CellLook{kCga[kBlack], kCga[kBlack], blink, false};
  const int shade = (attr & kBrightBit) != 0 ? kWhite : kLightGrey;
  return CellLook{kCga[static_cast<std::size_t>(shade)], kCga[kBlack], blink, foreground == 1};
}

}  // namespace

std::string_view CgaColour(int index) { return kCga[static_cast<std::size_t>(index & 0x0F)]; }

CellLook LookOf(std::uint8_t attr, std::uint8_t mode) {
  if (mode == emu::kMode80Mono) return MonochromeLook(attr);
  return CellLook{CgaColour(attr & 0x0F), CgaColour((attr >> 4) & 0x07), (attr & kBlinkBit) != 0,
                  false};
}

}  // namespace popwin::script
