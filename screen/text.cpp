#include "popwin/screen/text.hpp"

#include <array>

#include "popwin/common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

// Makes up the cells of text[first, first + count) `Cells` at a time and
// hands each batch to the machine as one run.
template <std::size_t Cells>
[[gnu::always_inline]] inline void WriteCellsOf(const VideoState& video, std::uint16_t into,
                                                const Text& text, std::size_t first,
                                                std::size_t count, std::uint8_t attr) {
  std::array<std::uint16_t, Cells> cells;
  while (count > 0) {
    const std::size_t batch = count < Cells ? count : Cells;
    for (std::size_t i = 0; i < batch; ++i) {
      cells[i] = MakeCell(static_cast<std::uint8_t>(text[first + i]), attr);
    }
    video.machine->WriteCells(video.segment, into, std::span(cells).first(batch));
    first += batch;
    count -= batch;
    into = OffsetPlus(into, static_cast<unsigned>(2 * batch));
  }
}

// A text longer than a row is made up a screen at a time, so that it goes
// as one copy; out of line, so that the short texts, most of them words of a
// few characters, keep a small frame.
[[gnu::noinline]] void WriteLongText(const VideoState& video, std::uint16_t into, const Text& text,
                                     std::size_t first, std::size_t count, std::uint8_t attr) {
  WriteCellsOf<25 * 80>(video, into, text, first, count, attr);
}

void WriteTextAt(const VideoState& video, std::uint16_t offset, const Text& text,
                 std::uint8_t attr) {
  ForEachStretchOfRun(video, offset, static_cast<int>(text.size()),
                      [video, text, attr](int k, std::uint16_t at, int n) {
                        const auto first = static_cast<std::size_t>(k);
                        const auto count = static_cast<std::size_t>(n);
                        if (count <= 8) {
                          // A word: a loop too short for the wide one's
                          // set-up to pay.
                          std::array<std::uint16_t, 8> cells;
                          for (std::size_t i = 0; i < count; ++i) {
                            cells[i] = MakeCell(static_cast<std::uint8_t>(text[first + i]), attr);
                          }
                          video.machine->WriteCells(video.segment, at,
                                                    std::span(cells).first(count));
                        } else if (count > 80) {
                          WriteLongText(video, at, text, first, count, attr);
                        } else {
                          WriteCellsOf<80>(video, at, text, first, count, attr);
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
