#include "screen/text.hpp"

#include "common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

void WriteTextAt(const VideoState& video, std::uint16_t offset, const Text& text,
                 std::uint8_t attr) {
  ForEachCellOfRun(video, offset, static_cast<int>(text.size()),
                   [video, text, attr](int k, std::uint16_t cellOffset) {
                     WriteCharByte(video, cellOffset,
                                   static_cast<std::uint8_t>(text[static_cast<std::size_t>(k)]));
                     WriteAttrByte(video, cellOffset, attr);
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
