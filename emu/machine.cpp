#include "popwin/emu/machine.hpp"

#include <algorithm>
#include <cstring>

#include "popwin/common/error.hpp"

namespace popwin::emu {

namespace {

constexpr std::uint16_t kBlankCell = 0x0720;

// A row of `Block` to twice as many bytes in two blocks, the second
// overlapping the first, for each of `rows` rows (see CopyRows).
template <std::size_t Block>
void CopyRowsInTwo(std::uint8_t* to, std::size_t rows, std::size_t step, std::size_t distance,
                   std::size_t bytes) {
  const std::size_t second = bytes - Block;
  for (std::size_t row = 0; row < rows; ++row, to += step) {
    std::memcpy(to, to + distance, Block);
    std::memcpy(to + second, to + distance + second, Block);
  }
}

// The rows of a scroll: `rows` rows of `bytes` each (even, at least 2), a
// row step apart, from the rows `distance` bytes further on, which are
// copied before they are themselves written. A window's rows are a few dozen
// bytes, for which a call of the library's copy costs more than the bytes:
// sixteen at a time, the last sixteen overlapping those before, the same
// stores for every row, worked out once; a row of 32 bytes or fewer is two
// stores.
void CopyRows(std::uint8_t* to, std::size_t rows, std::size_t step, std::size_t distance,
              std::size_t bytes) {
  if (bytes > 32) {
    const std::size_t lastBlock = bytes - 16;
    for (std::size_t row = 0; row < rows; ++row, to += step) {
      const std::uint8_t* const from = to + distance;
      for (std::size_t i = 0; i < lastBlock; i += 16) std::memcpy(to + i, from + i, 16);
      std::memcpy(to + lastBlock, from + lastBlock, 16);
    }
  } else if (bytes >= 16) {
    CopyRowsInTwo<16>(to, rows, step, distance, bytes);
  } else if (bytes >= 8) {
    CopyRowsInTwo<8>(to, rows, step, distance, bytes);
  } else if (bytes >= 4) {
    CopyRowsInTwo<4>(to, rows, step, distance, bytes);
  } else {
    for (std::size_t row = 0; row < rows; ++row, to += step) std::memcpy(to, to + distance, 2);
  }
}

// The same for rows of blanks: `bytes` (even) of each become blank cells in
// `attr`, four cells a store, the last four overlapping those before.
void BlankRows(std::uint8_t* to, std::size_t rows, std::size_t step, std::size_t bytes,
               std::uint8_t attr) {
  const std::uint8_t blank[2] = {0x20, attr};
  std::uint16_t cell = 0;
  std::memcpy(&cell, blank, sizeof cell);
  // The cell in each quarter of a word lies in memory as the cell itself.
  const std::uint64_t four = cell * std::uint64_t{0x0001000100010001u};
  if (bytes < 8) {
    for (std::size_t row = 0; row < rows; ++row, to += step) {
      for (std::size_t i = 0; i < bytes; i += 2) std::memcpy(to + i, &cell, 2);
    }
    return;
  }
  const std::size_t lastBlock = bytes - 8;
  for (std::size_t row = 0; row < rows; ++row, to += step) {
    for (std::size_t i = 0; i < lastBlock; i += 8) std::memcpy(to + i, &four, 8);
    std::memcpy(to + lastBlock, &four, 8);
  }
}

}  // namespace

Machine::Machine(std::uint8_t mode) : mode_(kMode80Color) {
  memory_.fill(kGuardByte);
  SetMode(mode);
}

void Machine::SetMode(std::uint8_t mode) {
  if (mode != kMode40Color && mode != kMode80Color && mode != kMode80Mono) {
    RunError(ErrorCode::IllegalFunctionCall);
  }
  mode_ = mode;
  segment_ = mode == kMode80Mono ? kMonoSegment : kColorSegment;
  statusPort_ = mode == kMode80Mono ? kMonoStatusPort : kColorStatusPort;
  screenBytes_ = static_cast<std::size_t>(Rows()) * static_cast<std::size_t>(Columns()) * 2;
  // The part of the page a narrower mode does not show becomes guard bytes, so
  // a write past the end of a 40-column screen is caught like any other.
  std::fill(memory_.begin() + static_cast<std::ptrdiff_t>(kGuardBytes + ScreenBytes()),
            memory_.begin() + static_cast<std::ptrdiff_t>(kGuardBytes + kMaxScreenBytes),
            kGuardByte);
  // A mode set clears the screen to blanks, as the BIOS does.
  for (int row = 0; row < Rows(); ++row) {
    for (int col = 0; col < Columns(); ++col) SetCellAt(row, col, kBlankCell);
  }
}

std::span<const std::uint8_t> Machine::Screen() const {
  return std::span<const std::uint8_t>(memory_).subspan(kGuardBytes, ScreenBytes());
}

std::uint16_t Machine::CellAt(int row, int col) const {
  const auto offset = static_cast<std::size_t>((row * Columns() + col) * 2);
  return Word(memory_[kGuardBytes + offset + 1], memory_[kGuardBytes + offset]);
}

void Machine::SetCellAt(int row, int col, std::uint16_t cell) {
  const auto offset = static_cast<std::size_t>((row * Columns() + col) * 2);
  memory_[kGuardBytes + offset] = Low(cell);
  memory_[kGuardBytes + offset + 1] = High(cell);
}

bool Machine::GuardsIntact() const {
  const auto isGuard = [](std::uint8_t b) { return b == kGuardByte; };
  const auto* front = memory_.data();
  const auto* back = memory_.data() + kGuardBytes + ScreenBytes();
  return std::all_of(front, front + kGuardBytes, isGuard) &&
         std::all_of(back, memory_.data() + memory_.size(), isGuard);
}

void Machine::RefuseCall(const Place& at) { RunError(ErrorCode::IllegalFunctionCall, at); }

// Moves rows CH+lines..DH of columns CL..DL up by `lines` and blanks the rows
// that come free in attribute BH; AL 0 or a count beyond the height blanks the
// whole rectangle. The rectangle is clipped to the screen first, and an empty
// or inverted one changes nothing.
void Machine::ScrollUp(const Registers& registers) {
  const int top = High(registers.cx);
  const int left = Low(registers.cx);
  const int bottom = std::min<int>(High(registers.dx), Rows() - 1);
  const int right = std::min<int>(Low(registers.dx), Columns() - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  int lines = Low(registers.ax);
  if (lines == 0 || lines > height) lines = height;
  // Row by row as byte ranges: a scroll moves every cell of the window. The
  // rows' place and length are worked out once; nothing in the loop changes
  // the mode. The rectangle lies on the screen, clipped above.
  const auto rowStep = static_cast<std::size_t>(Columns()) * 2;
  const auto rowBytes = static_cast<std::size_t>(right - left + 1) * 2;
  const std::span<std::uint8_t> screen = std::span<std::uint8_t>(memory_).subspan(
      kGuardBytes + static_cast<std::size_t>(left) * 2,
      static_cast<std::size_t>(bottom) * rowStep + rowBytes);
  std::uint8_t* const topRow = screen.data() + static_cast<std::size_t>(top) * rowStep;
  const auto moved = static_cast<std::size_t>(height - lines);
  CopyRows(topRow, moved, rowStep, static_cast<std::size_t>(lines) * rowStep, rowBytes);
  BlankRows(topRow + moved * rowStep, static_cast<std::size_t>(lines), rowStep, rowBytes,
            High(registers.bx));
}

void Machine::SetBiosObserver(BiosObserver observer, void* context) {
  biosObserver_ = observer;
  biosObserverContext_ = context;
  Watch(kObserverWatches, observer != nullptr);
}

void Machine::SetStatusPortSource(StatusPortSource source, void* context) {
  statusSource_ = source;
  statusSourceContext_ = context;
  Watch(kSourceWatches, source != nullptr);
}

Key Machine::ReadKey() {
  if (lookAhead_) {
    const Key key = *lookAhead_;
    lookAhead_.reset();
    return key;
  }
  if (keys_.next == nullptr) return Key::Of(Key::Kind::EndOfInput);
  return keys_.next(keys_.context);
}

bool Machine::KeyWaiting() {
  if (!lookAhead_) {
    if (keys_.next == nullptr) return false;
    // Only a source that may wait is asked first; any other has its next key
    // (or its end) at hand, and reading it ahead costs nothing.
    if (keys_.ready != nullptr && !keys_.ready(keys_.context)) return false;
    lookAhead_ = keys_.next(keys_.context);
  }
  return lookAhead_->kind != Key::Kind::EndOfInput;
}

}  // namespace popwin::emu
