// The PC machine on the adapter: popwin on a real PC under DOS, behind the
// same members as the emulated machine. Cells are the adapter's video
// memory, reached through a segment register (a near offset cannot reach
// 0xB8000); the status port is read with `in`; the mode and the scroll are
// the BIOS's own interrupt 0x10; interrupts go off and on around a run of
// cells; keys come from a source the program installs (standard input, in
// the DOS programs). `Ports` is how the hardware is reached: from real mode
// (pc_ports.hpp) or from the protected-mode programs (dos/pm).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "popwin/common/error.hpp"
#include "popwin/emu/keys.hpp"
#include "popwin/emu/pc.hpp"
#include "popwin/emu/registers.hpp"

namespace popwin::pc {

using emu::kBiosGetMode;
using emu::kBiosScrollUp;
using emu::kColorSegment;
using emu::kColorStatusPort;
using emu::kMode40Color;
using emu::kMode80Color;
using emu::kMode80Mono;
using emu::kMonoSegment;
using emu::kMonoStatusPort;
using emu::kScreenRows;

// The one BIOS video function the machine calls that the library does not.
inline constexpr std::uint8_t kBiosSetMode = 0x00;

using BiosObserver = void (*)(void* context, const emu::Registers& registers);
using StatusPortSource = std::uint8_t (*)(void* context, std::uint16_t port);

template <typename Ports>
class AdapterMachine {
 public:
  // The machine as the BIOS has it: the mode is asked, the screen is left
  // as it is.
  AdapterMachine() : mode_(BiosMode()) {}
  // A machine that asks the BIOS nothing yet, for one that may never be put
  // on the adapter; it takes mode 3 as the mode until it sets one.
  struct NotAsked {};
  static constexpr NotAsked kNotAsked{};
  explicit AdapterMachine(NotAsked) : mode_(kMode80Color) {}
  // This machine is the adapter already.
  void UseAdapter() {}

  // Sets the mode through the BIOS, which clears the screen. Modes 1, 3 and
  // 7; any other is refused with an illegal function call, as on the
  // emulated machine.
  void SetMode(std::uint8_t mode) {
    if (mode != kMode40Color && mode != kMode80Color && mode != kMode80Mono) {
      RunError(ErrorCode::IllegalFunctionCall);
    }
    std::uint16_t ax = emu::Word(kBiosSetMode, mode), bx = 0, cx = 0, dx = 0;
    Ports::VideoInterrupt(ax, bx, cx, dx);
    mode_ = BiosMode();
  }
  [[nodiscard]] std::uint8_t Mode() const { return mode_; }
  [[nodiscard]] int Columns() const { return mode_ == kMode40Color ? 40 : 80; }
  [[nodiscard]] int Rows() const { return kScreenRows; }
  [[nodiscard]] std::uint16_t Segment() const {
    return mode_ == kMode80Mono ? kMonoSegment : kColorSegment;
  }
  [[nodiscard]] std::uint16_t StatusPort() const {
    return mode_ == kMode80Mono ? kMonoStatusPort : kColorStatusPort;
  }
  [[nodiscard]] std::size_t ScreenBytes() const {
    return static_cast<std::size_t>(Rows()) * static_cast<std::size_t>(Columns()) * 2;
  }

  // How many of the `count` cells from `offset` lie whole on the visible
  // screen of `segment`, up to its end: 0 for another segment. The cell
  // operations below write or read that many.
  [[nodiscard]] std::size_t CellsOnScreen(std::uint16_t segment, std::uint16_t offset,
                                          std::size_t count) const {
    return segment == Segment() ? emu::CellsWithin(ScreenBytes(), offset, count) : 0;
  }

  // Video memory by segment and offset. As on the emulated machine, only
  // the visible screen of the adapter's segment is reached: a cell whose two
  // bytes are not both on it is dropped (a write does nothing, a read gives
  // 0), a run stops at the screen's end, and a read run leaves the elements
  // past it as they were.
  [[nodiscard]] std::uint16_t ReadCell(std::uint16_t segment, std::uint16_t offset) const {
    return CellsOnScreen(segment, offset, 1) == 1 ? Ports::FarWord(segment, offset) : 0;
  }
  void WriteCell(std::uint16_t segment, std::uint16_t offset, std::uint16_t cell) {
    if (CellsOnScreen(segment, offset, 1) == 1) Ports::SetFarWord(segment, offset, cell);
  }
  void WriteCells(std::uint16_t segment, std::uint16_t offset,
                  std::span<const std::uint16_t> cells) {
    Ports::CopyWordsOut(segment, offset, cells.data(),
                        CellsOnScreen(segment, offset, cells.size()));
  }
  void ReadCells(std::uint16_t segment, std::uint16_t offset,
                 std::span<std::uint16_t> cells) const {
    const std::size_t n = CellsOnScreen(segment, offset, cells.size());
    Ports::CopyWordsIn(segment, offset, cells.data(), n);
  }
  // Gives the number of cells written: less than the text's length only
  // where the run reached the screen's end.
  std::size_t WriteText(std::uint16_t segment, std::uint16_t offset, std::span<const char> chars,
                        std::uint8_t attr) {
    const std::size_t n = CellsOnScreen(segment, offset, chars.size());
    for (std::size_t k = 0; k < n; ++k) {
      Ports::SetFarWord(
          segment, static_cast<std::uint16_t>(offset + 2 * k),
          static_cast<std::uint16_t>((attr << 8) | static_cast<std::uint8_t>(chars[k])));
    }
    return n;
  }
  void FillCells(std::uint16_t segment, std::uint16_t offset, std::size_t count,
                 std::uint16_t cell) {
    Ports::FillWords(segment, offset, cell, CellsOnScreen(segment, offset, count));
  }
  void PaintCells(std::uint16_t segment, std::uint16_t offset, std::size_t count,
                  std::uint8_t attr) {
    const std::size_t n = CellsOnScreen(segment, offset, count);
    for (std::size_t k = 0; k < n; ++k) {
      Ports::SetFarByte(segment, static_cast<std::uint16_t>(offset + 2 * k + 1), attr);
    }
  }

  // The adapter's status port, or the source's value while one is installed.
  [[nodiscard]] std::uint8_t ReadPort(std::uint16_t port) {
    ++portReads_;
    if (statusSource_ != nullptr) return statusSource_(statusSourceContext_, port);
    return Ports::InPort(port);
  }
  // A real adapter paces every wait: there is no run of waits to do at once.
  [[nodiscard]] bool PortPaced() const { return true; }
  // The real port paces every cell, so a primitive is never alone with it.
  [[nodiscard]] bool Watched() const { return true; }
  void UnpacedRetraceWaits(std::uint64_t) {}
  void DisableInterrupts() {
    Ports::DisableInterrupts();
    interruptsEnabled_ = false;
  }
  void EnableInterrupts() {
    interruptsEnabled_ = true;
    Ports::EnableInterrupts();
  }
  [[nodiscard]] bool InterruptsEnabled() const { return interruptsEnabled_; }

  // The BIOS video interrupt itself, seen first by the observer. A scroll
  // is clipped to the screen first, as the emulated machine clips it: BIOSes
  // differ on a rectangle past the screen or a count past its height, and
  // none of them may write beyond the page.
  void Int10(emu::Registers& registers) {
    if (biosObserver_ != nullptr) biosObserver_(biosObserverContext_, registers);
    if (emu::High(registers.ax) == kBiosScrollUp) {
      ScrollUp(registers);
      return;
    }
    const bool setsMode = emu::High(registers.ax) == kBiosSetMode;
    Ports::VideoInterrupt(registers.ax, registers.bx, registers.cx, registers.dx);
    if (setsMode) mode_ = BiosMode();
  }

  void SetBiosObserver(BiosObserver observer, void* context) {
    biosObserver_ = observer;
    biosObserverContext_ = context;
  }
  void SetStatusPortSource(StatusPortSource source, void* context) {
    statusSource_ = source;
    statusSourceContext_ = context;
  }
  [[nodiscard]] BiosObserver GetBiosObserver() const { return biosObserver_; }
  [[nodiscard]] void* BiosObserverContext() const { return biosObserverContext_; }
  [[nodiscard]] StatusPortSource GetStatusPortSource() const { return statusSource_; }
  [[nodiscard]] void* StatusPortSourceContext() const { return statusSourceContext_; }
  // A key read ahead by KeyWaiting belongs to the source it came from.
  void SetKeySource(emu::KeySource source) {
    keys_ = source;
    lookAhead_.reset();
  }
  [[nodiscard]] emu::KeySource GetKeySource() const { return keys_; }
  // The next key; EndOfInput when no source is installed. The BIOS words and
  // the look-ahead of KeyWaiting mean what they mean on the emulated machine.
  [[nodiscard]] emu::Key ReadKey() {
    if (lookAhead_) {
      const emu::Key key = *lookAhead_;
      lookAhead_.reset();
      return key;
    }
    if (keys_.next == nullptr) return emu::Key::Of(emu::Key::Kind::EndOfInput);
    return keys_.next(keys_.context);
  }
  [[nodiscard]] std::uint16_t ReadKeyWord() { return ReadKey().word; }
  [[nodiscard]] bool KeyWaiting() {
    if (!lookAhead_) {
      if (keys_.next == nullptr) return false;
      if (keys_.ready != nullptr && !keys_.ready(keys_.context)) return false;
      lookAhead_ = keys_.next(keys_.context);
    }
    return lookAhead_->kind != emu::Key::Kind::EndOfInput;
  }

  // Puts a key in front of the source's next ones, as the BIOS's write to
  // the keyboard buffer does; false (and nothing changed) when a key read
  // ahead is already waiting there.
  bool StuffKey(const emu::Key& key) {
    if (lookAhead_) return false;
    lookAhead_ = key;
    return true;
  }
  // The pointer beside the keyboard: the DOS programs install none, and then
  // no event is ever there.
  void SetPointerSource(emu::PointerSource source) { pointer_ = source; }
  [[nodiscard]] bool TakePointer(emu::PointerEvent& event) {
    return pointer_.take != nullptr && pointer_.take(pointer_.context, event);
  }

  [[nodiscard]] std::uint64_t PortReads() const { return portReads_; }
  // The cell at a row and column of the screen, both from 0 and on it.
  [[nodiscard]] std::uint16_t CellAt(int row, int col) const {
    return ReadCell(Segment(), static_cast<std::uint16_t>((row * Columns() + col) * 2));
  }

 private:
  [[nodiscard]] static std::uint8_t BiosMode() {
    std::uint16_t ax = emu::Word(kBiosGetMode, 0), bx = 0, cx = 0, dx = 0;
    Ports::VideoInterrupt(ax, bx, cx, dx);
    return emu::Low(ax) & 0x7F;
  }
  void ScrollUp(const emu::Registers& registers) const {
    const int top = emu::High(registers.cx);
    const int left = emu::Low(registers.cx);
    const int bottom = emu::High(registers.dx) < Rows() ? emu::High(registers.dx) : Rows() - 1;
    const int right = emu::Low(registers.dx) < Columns() ? emu::Low(registers.dx) : Columns() - 1;
    if (top > bottom || left > right) return;
    // AL 0 blanks the whole rectangle, and so does a count beyond its height.
    const int lines = emu::Low(registers.ax) > bottom - top ? 0 : emu::Low(registers.ax);
    std::uint16_t ax = emu::Word(kBiosScrollUp, static_cast<std::uint8_t>(lines));
    std::uint16_t bx = registers.bx;
    std::uint16_t cx = registers.cx;
    std::uint16_t dx =
        emu::Word(static_cast<std::uint8_t>(bottom), static_cast<std::uint8_t>(right));
    Ports::VideoInterrupt(ax, bx, cx, dx);
  }

  std::uint8_t mode_;
  bool interruptsEnabled_ = true;
  std::uint64_t portReads_ = 0;
  BiosObserver biosObserver_ = nullptr;
  void* biosObserverContext_ = nullptr;
  StatusPortSource statusSource_ = nullptr;
  void* statusSourceContext_ = nullptr;
  emu::KeySource keys_{};
  emu::PointerSource pointer_{};
  std::optional<emu::Key> lookAhead_;
};

}  // namespace popwin::pc
