#include "popwin/screen/text.hpp"

#include <span>

#include "popwin/common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

void WriteTextAt(const VideoState& video, std::uint16_t offset, const Text& text,
                 std::uint8_t attr) {
  ForEachStretchOfRun(video, offset, static_cast<int>(text.size()),
                      [video, text, attr](int k, std::uint16_t at, int n) {
                        video.machine->WriteText(
                            video.segment, at,
                            std::span(text.data() + k, static_cast<std::size_t>(n)), attr);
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
