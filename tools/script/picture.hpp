// Pictures of the emulated screen: the cells as the script left them, drawn
// as SVG, or as an HTML page in which blinking cells blink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "popwin/common/text.hpp"
#include "popwin/machine.hpp"

namespace popwin::script {

struct ScreenPicture {
  std::uint8_t mode = emu::kMode80Color;
  int rows = 0;
  int columns = 0;
  std::vector<ScreenCell> cells;  // row by row from the top-left corner
};

[[nodiscard]] ScreenPicture CaptureScreen(const Machine& machine);

// Every cell a fixed box in its colours with its code page 437 glyph: line,
// shade and block glyphs as shapes that meet across cells, the others as
// font text centred in the cell. A 40-column screen is drawn twice as wide,
// as the display shows it. Blink is drawn steady here.
[[nodiscard]] std::string RenderSvg(const ScreenPicture& picture);

// A page holding the same drawing, with blinking cells blinking.
[[nodiscard]] std::string RenderHtml(const ScreenPicture& picture);

}  // namespace popwin::script
