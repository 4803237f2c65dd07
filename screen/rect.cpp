#include "popwin/screen/rect.hpp"

#include <bit>
#include <cstring>

#include "popwin/common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

constexpr unsigned kRowStepBytes = 2 * kRectRowCells;

// Where video memory holds a cell's two bytes in the order of a ScreenCell
// in memory, character byte first, a stretch and a buffer run copy as bytes.
constexpr bool kCellsAsStored = std::endian::native == std::endian::little;

// The steps all four share; action(cells, bufferIndex) treats the cells of
// one stretch of a row, two bytes a cell, bufferIndex counting the cells of
// the rectangle row by row from 0 to the stretch's first.
template <class StretchAction>
void ForEachRectStretch(const std::int16_t& row, const std::int16_t& col,
                        const std::int16_t& height, const std::int16_t& width,
                        StretchAction&& action) {
  if (height < 1 || width < 1) return;
  const VideoState video = QueryVideo();
  // Read once after the query: the cells written are bytes, which the
  // compiler must otherwise assume could change the arguments every row.
  const int rows = height;
  const int rowCells = width;
  std::uint16_t rowStart = CellOffset(row, col, video.columns);
  for (int rowIndex = 0; rowIndex < rows; ++rowIndex) {
    const long bufferRow = long{rowIndex} * rowCells;
    ForEachStretchOfRun(
        video, rowStart, rowCells, [video, bufferRow, action](int k, std::uint16_t offset, int n) {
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
  // Four cells in one word, in the order they lie in video memory: the
  // cells go four a store, then the rest one by one.
  std::uint8_t fourCells[8];
  for (std::size_t b = 0; b < 8; b += 2) {
    fourCells[b] = LowByte(charCode);
    fourCells[b + 1] = LowByte(attr);
  }
  std::uint64_t cellWord = 0;
  std::memcpy(&cellWord, fourCells, sizeof cellWord);
  ForEachRectStretch(row, col, height, width,
                     [cellWord](std::span<std::uint8_t> cells, std::size_t) {
                       const std::uint64_t word = cellWord;
                       const std::size_t n = cells.size() / 2;
                       std::uint8_t* const bytes = cells.data();
                       std::size_t i = 0;
                       for (; i + 4 <= n; i += 4) std::memcpy(bytes + 2 * i, &word, 8);
                       for (; i < n; ++i) std::memcpy(bytes + 2 * i, &word, 2);
                     });
}

void PaintRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
               const std::int16_t& width, const std::int16_t& attr) {
  const std::uint8_t attrByte = LowByte(attr);
  ForEachRectStretch(row, col, height, width,
                     [attrByte](std::span<std::uint8_t> cells, std::size_t) {
                       // The attribute bytes alone, one store each: the
                       // characters between them are neither read nor written,
                       // so no wider store can do it. Eight a turn keeps the
                       // loop's own work small beside the stores.
                       const std::uint8_t cellAttr = attrByte;
                       const std::size_t n = cells.size() / 2;
                       std::uint8_t* const attrs = cells.data() + 1;
                       std::size_t i = 0;
                       for (; i + 8 <= n; i += 8) {
                         for (std::size_t j = 0; j < 8; ++j) attrs[2 * (i + j)] = cellAttr;
                       }
                       for (; i < n; ++i) attrs[2 * i] = cellAttr;
                     });
}

void SaveRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
              const std::int16_t& width, const CellBuffer& buffer) {
  RequireRoom(buffer.size(), height, width, Place::Here());
  ForEachRectStretch(row, col, height, width,
                     [buffer](std::span<std::uint8_t> cells, std::size_t index) {
                       const CellBuffer saved = buffer.subspan(index);
                       if constexpr (kCellsAsStored) {
                         if (cells.size() < 2) return;
                         std::memcpy(saved.data(), cells.data(), cells.size() / 2 * 2);
                       } else {
                         for (std::size_t i = 0; i < cells.size() / 2; ++i) {
                           saved[i] = emu::Word(cells[2 * i + 1], cells[2 * i]);
                         }
                       }
                     });
}

void RestoreRect(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                 const std::int16_t& width, const std::span<const ScreenCell>& buffer) {
  RequireRoom(buffer.size(), height, width, Place::Here());
  ForEachRectStretch(row, col, height, width,
                     [buffer](std::span<std::uint8_t> cells, std::size_t index) {
                       const std::span<const ScreenCell> saved = buffer.subspan(index);
                       if constexpr (kCellsAsStored) {
                         if (cells.size() < 2) return;
                         std::memcpy(cells.data(), saved.data(), cells.size() / 2 * 2);
                       } else {
                         for (std::size_t i = 0; i < cells.size() / 2; ++i) {
                           cells[2 * i] = CellCode(saved[i]);
                           cells[2 * i + 1] = CellAttr(saved[i]);
                         }
                       }
                     });
}

}  // namespace popwin
