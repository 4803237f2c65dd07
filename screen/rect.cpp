#include "screen/rect.hpp"

#include "common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

constexpr unsigned kRowStepBytes = 160;

// The steps all four share; action(video, offset, bufferIndex) is the cell's
// treatment, bufferIndex counting the cells row by row from 0.
template <class CellAction>
void ForEachRectCell(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                     const std::int16_t& width, CellAction&& action) {
  if (height < 1 || width < 1) return;
  const VideoState video = QueryVideo();
  std::uint16_t rowStart = CellOffset(row, col, video.columns);
  for (int rowIndex = 0; rowIndex < height; ++rowIndex) {
    const long bufferRow = long{rowIndex} * width;
    ForEachCellOfRun(video, rowStart, width,
                     [video, bufferRow, action](int k, std::uint16_t offset) {
                       action(video, offset, static_cast<std::size_t>(bufferRow + k));
                     });
    rowStart = OffsetPlus(rowStart, kRowStepBytes);
  }
}

void RequireRoom(std::size_t bufferSize, std::int16_t height, std::int16_t width, Place at) {
  if (height < 1 || width < 1) return;
  if (static_cast<long>(height) * width > static_cast<long>(bufferSize)) {
    RunError(ErrorCode::SubscriptOutOfRange, at);
  }
}

}  // namespace

void FillRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
              const std::int16_t& width, const std::int16_t& charCode, const std::int16_t& attr) {
  const ScreenCell cell = MakeCell(LowByte(charCode), LowByte(attr));
  ForEachRectCell(row, col, height, width,
                  [cell](const VideoState& video, std::uint16_t offset, std::size_t) {
                    WriteCell(video, offset, cell);
                  });
}

void PaintRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
               const std::int16_t& width, const std::int16_t& attr) {
  const std::uint8_t attrByte = LowByte(attr);
  ForEachRectCell(row, col, height, width,
                  [attrByte](const VideoState& video, std::uint16_t offset, std::size_t) {
                    WriteAttrByte(video, offset, attrByte);
                  });
}

void SaveRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
              const std::int16_t& width, const CellBuffer& buffer) {
  RequireRoom(buffer.size(), height, width, Place::Here());
  ForEachRectCell(row, col, height, width,
                  [buffer](const VideoState& video, std::uint16_t offset, std::size_t index) {
                    buffer[index] = ReadCell(video, offset);
                  });
}

void RestoreRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                 const std::int16_t& width, const std::span<const ScreenCell>& buffer) {
  RequireRoom(buffer.size(), height, width, Place::Here());
  ForEachRectCell(row, col, height, width,
                  [buffer](const VideoState& video, std::uint16_t offset, std::size_t index) {
                    WriteCell(video, offset, buffer[index]);
                  });
}

}  // namespace popwin
