#include "popwin/screen/text.hpp"

#include "popwin/common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

void WriteTextAt(const VideoState& video, std::uint16_t offset, const Text& text,
                 std::uint8_t attr) {
  ForEachStretchOfRun(video, offset, static_cast<int>(text.size()),
                      [video, text, attr](int k, std::uint16_t at, int n) {
                        const std::span<std::uint8_t> cells = CellBytes(video, at, n);
                        const auto first = static_cast<std::size_t>(k);
                        const std::size_t cellCount = cells.size() / 2;
                        // A word or a blank between words, the usual text,
                        // is a few cells: too few for the widened loop to pay.
                        if (cellCount < 8) {
                          std::uint8_t* cell = cells.data();
                          const char* code = text.data() + first;
                          for (std::size_t i = 0; i < cellCount; ++i, cell += 2) {
                            cell[0] = static_cast<std::uint8_t>(code[i]);
                            cell[1] = attr;
                          }
                          return;
                        }
                        for (std::size_t i = 0; i < cellCount; ++i) {
                          cells[2 * i] = static_cast<std::uint8_t>(text[first + i]);
                          cells[2 * i + 1] = attr;
                        }
                      });
}

}  // namespace

void PutText(const std::int16_t& row, const std::int16_t& col, const Text& text,
             const std::int16_t& attr) {
  if (text.empty()) return;
  const VideoState video = QueryVideo();
  WriteTextAt(video, CellOffset(row, col, video.columns), text, LowByte(attr));
}

void PutCentered(const std::int16_t& row, const std::int16_t& leftCol, const std::int16_t& rightCol,
                 const Text& text, const std::int16_t& attr) {
  if (text.empty()) return;
  const VideoState video = QueryVideo();
  const auto byteSum = static_cast<std::uint8_t>(LowByte(leftCol) + LowByte(rightCol));
  const auto centre = static_cast<std::int16_t>(byteSum >> 1);
  const std::int16_t startCol = Sub16(centre, static_cast<std::int16_t>(Length16(text) >> 1));
  WriteTextAt(video, CellOffset(row, startCol, video.columns), text, LowByte(attr));
}

}  // namespace popwin
