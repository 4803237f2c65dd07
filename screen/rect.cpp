#include "screen/rect.hpp"

#include "common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

constexpr unsigned kRowStepBytes = 160;

// The steps all four share; action(cells, bufferIndex) treats the cells of
// one stretch of a row, two bytes a cell, bufferIndex counting the cells of
// the rectangle row by row from 0 to the stretch's first.
template <class StretchAction>
void ForEachRectStretch(const std::int16_t& row, const std::int16_t& col,
                        const std::int16_t& height, const std::int16_t& width,
                        StretchAction&& action) {
  if (height < 1 || width < 1) return;
  const VideoState video = QueryVideo();
  std::uint16_t rowStart = CellOffset(row, col, video.columns);
  for (int rowIndex = 0; rowIndex < height; ++rowIndex) {
    const long bufferRow = long{rowIndex} * width;
    ForEachStretchOfRun(
        video, rowStart, width, [video, bufferRow, action](int k, std::uint16_t offset, int n) {
          action(CellBytes(video, offset, n), static_cast<std::size_t>(bufferRow + k));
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
  const std::uint8_t code = LowByte(charCode);
  const std::uint8_t attrByte = LowByte(attr);
  ForEachRectStretch(row, col, height, width,
                     [code, attrByte](std::span<std::uint8_t> cells, std::size_t) {
                       const std::uint8_t codeByte = code;
                       const std::uint8_t cellAttr = attrByte;
                       for (std::size_t i = 0; i < cells.size() / 2; ++i) {
                         cells[2 * i] = codeByte;
                         cells[2 * i + 1] = cellAttr;
                       }
                     });
}

void PaintRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
               const std::int16_t& width, const std::int16_t& attr) {
  const std::uint8_t attrByte = LowByte(attr);
  ForEachRectStretch(row, col, height, width,
                     [attrByte](std::span<std::uint8_t> cells, std::size_t) {
                       const std::uint8_t cellAttr = attrByte;
                       for (std::size_t i = 0; i < cells.size() / 2; ++i) {
                         cells[2 * i + 1] = cellAttr;
                       }
                     });
}

void SaveRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
              const std::int16_t& width, const CellBuffer& buffer) {
  RequireRoom(buffer.size(), height, width, Place::Here());
  ForEachRectStretch(row, col, height, width,
                     [buffer](std::span<std::uint8_t> cells, std::size_t index) {
                       const CellBuffer saved = buffer.subspan(index);
                       for (std::size_t i = 0; i < cells.size() / 2; ++i) {
                         saved[i] = emu::Word(cells[2 * i + 1], cells[2 * i]);
                       }
                     });
}

void RestoreRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                 const std::int16_t& width, const std::span<const ScreenCell>& buffer) {
  RequireRoom(buffer.size(), height, width, Place::Here());
  ForEachRectStretch(row, col, height, width,
                     [buffer](std::span<std::uint8_t> cells, std::size_t index) {
                       const std::span<const ScreenCell> saved = buffer.subspan(index);
                       for (std::size_t i = 0; i < cells.size() / 2; ++i) {
                         cells[2 * i] = CellCode(saved[i]);
                         cells[2 * i + 1] = CellAttr(saved[i]);
                       }
                     });
}

}  // namespace popwin
