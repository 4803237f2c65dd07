#include "popwin/screen/text.hpp"

#include <array>

#include "popwin/common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

// Cells made up at a time before they go to the machine in one run: a text
// is mostly words of a few characters, and a screen row at most 80.
constexpr std::size_t kCellsAtATime = 80;

void WriteTextAt(const VideoState& video, std::uint16_t offset, const Text& text,
                 std::uint8_t attr) {
  ForEachStretchOfRun(video, offset, static_cast<int>(text.size()),
                      [video, text, attr](int k, std::uint16_t at, int n) {
                        std::array<std::uint16_t, kCellsAtATime> cells;
                        auto first = static_cast<std::size_t>(k);
                        auto left = static_cast<std::size_t>(n);
                        std::uint16_t into = at;
                        while (left > 0) {
                          const std::size_t count = left < cells.size() ? left : cells.size();
                          for (std::size_t i = 0; i < count; ++i) {
                            cells[i] = MakeCell(static_cast<std::uint8_t>(text[first + i]), attr);
                          }
                          video.machine->WriteCells(video.segment, into,
                                                    std::span(cells).first(count));
                          first += count;
                          left -= count;
                          into = OffsetPlus(into, static_cast<unsigned>(2 * count));
                        }
                      });
}

}  // namespace

void PutText(Display& display, const std::int16_t& row, const std::int16_t& col, const Text& text,
             const std::int16_t& attr) {
  if (text.empty()) return;
  const VideoState video = QueryVideo(display);
  WriteTextAt(video, CellOffset(row, col, video.columns), text, LowByte(attr));
}

void PutCentered(Display& display, const std::int16_t& row, const std::int16_t& leftCol,
                 const std::int16_t& rightCol, const Text& text, const std::int16_t& attr) {
  if (text.empty()) return;
  const VideoState video = QueryVideo(display);
  const auto byteSum = static_cast<std::uint8_t>(LowByte(leftCol) + LowByte(rightCol));
  const auto centre = static_cast<std::int16_t>(byteSum >> 1);
  const std::int16_t startCol = Sub16(centre, static_cast<std::int16_t>(Length16(text) >> 1));
  WriteTextAt(video, CellOffset(row, startCol, video.columns), text, LowByte(attr));
}

}  // namespace popwin
