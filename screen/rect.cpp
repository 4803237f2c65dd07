#include "popwin/screen/rect.hpp"

#include "popwin/common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

constexpr unsigned kRowStepBytes = 2 * kRectRowCells;

// The steps all four share; action(video, offset, n, bufferIndex) treats the
// n cells of one stretch of a row from `offset`, bufferIndex counting the
// cells of the rectangle row by row from 0 to the stretch's first.
template <class StretchAction>
void ForEachRectStretch(Display& display, const std::int16_t& row, const std::int16_t& col,
                        const std::int16_t& height, const std::int16_t& width,
                        StretchAction&& action) {
  if (height < 1 || width < 1) return;
  const VideoState video = QueryVideo(display);
  // Read once after the query: the cells written are bytes, which the
  // compiler must otherwise assume could change the arguments every row.
  const int rows = height;
  const int rowCells = width;
  std::uint16_t rowStart = CellOffset(row, col, video.columns);
  // Rows a full step wide follow each other in memory: on an unpaced port,
  // where no one can watch the waits or the interrupt flag between rows,
  // they are one run, and the machine takes it as a whole. Up to 64 KiB, so
  // that its offsets wrap at most once, as a row's do.
  Machine& machine = *video.machine;
  const bool unpaced = !machine.PortPaced() && video.statusPort == machine.StatusPort();
  if (unpaced && rowCells == kRectRowCells && long{rows} * rowCells <= 0x8000) {
    ForEachStretchOfRun(
        video, rowStart, rows * rowCells, [video, action](int k, std::uint16_t offset, int n) {
          action(video, offset, static_cast<std::size_t>(n), static_cast<std::size_t>(k));
        });
    return;
  }
  for (int rowIndex = 0; rowIndex < rows; ++rowIndex) {
    const long bufferRow = long{rowIndex} * rowCells;
    ForEachStretchOfRun(video, rowStart, rowCells,
                        [video, bufferRow, action](int k, std::uint16_t offset, int n) {
                          action(video, offset, static_cast<std::size_t>(n),
                                 static_cast<std::size_t>(bufferRow + k));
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

void FillRect(Display& display, const std::int16_t& row, const std::int16_t& col,
              const std::int16_t& height, const std::int16_t& width, const std::int16_t& charCode,
              const std::int16_t& attr) {
  const ScreenCell cell = MakeCell(LowByte(charCode), LowByte(attr));
  ForEachRectStretch(
      display, row, col, height, width,
      [cell](const VideoState& video, std::uint16_t offset, std::size_t n, std::size_t) {
        video.machine->FillCells(video.segment, offset, n, cell);
      });
}

void PaintRect(Display& display, const std::int16_t& row, const std::int16_t& col,
               const std::int16_t& height, const std::int16_t& width, const std::int16_t& attr) {
  const std::uint8_t attrByte = LowByte(attr);
  ForEachRectStretch(
      display, row, col, height, width,
      [attrByte](const VideoState& video, std::uint16_t offset, std::size_t n, std::size_t) {
        video.machine->PaintCells(video.segment, offset, n, attrByte);
      });
}

void SaveRect(Display& display, const std::int16_t& row, const std::int16_t& col,
              const std::int16_t& height, const std::int16_t& width, const CellBuffer& buffer) {
  RequireRoom(buffer.size(), height, width, Place::Here());
  ForEachRectStretch(
      display, row, col, height, width,
      [buffer](const VideoState& video, std::uint16_t offset, std::size_t n, std::size_t index) {
        video.machine->ReadCells(video.segment, offset, buffer.subspan(index, n));
      });
}

void RestoreRect(Display& display, const std::int16_t& row, const std::int16_t& col,
                 const std::int16_t& height, const std::int16_t& width,
                 const std::span<const ScreenCell>& buffer) {
  RequireRoom(buffer.size(), height, width, Place::Here());
  ForEachRectStretch(
      display, row, col, height, width,
      [buffer](const VideoState& video, std::uint16_t offset, std::size_t n, std::size_t index) {
        video.machine->WriteCells(video.segment, offset, buffer.subspan(index, n));
      });
}

}  // namespace popwin
