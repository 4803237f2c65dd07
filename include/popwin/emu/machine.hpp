// The emulated PC: video memory of the first display page, the video mode,
// the CRT status port, the interrupt flag, the BIOS video services and the
// keyboard. No I/O: a front-end reads the memory and feeds the keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "popwin/emu/keys.hpp"
#include "popwin/emu/registers.hpp"

namespace popwin::emu {

inline constexpr std::uint8_t kMode40Color = 1;
inline constexpr std::uint8_t kMode80Color = 3;
inline constexpr std::uint8_t kMode80Mono = 7;

inline constexpr std::uint16_t kColorSegment = 0xB800;
inline constexpr std::uint16_t kMonoSegment = 0xB000;
inline constexpr std::uint16_t kColorStatusPort = 0x3DA;
inline constexpr std::uint16_t kMonoStatusPort = 0x3BA;
inline constexpr std::uint8_t kRetraceBit = 0x01;

inline constexpr std::uint8_t kBiosGetMode = 0x0F;
inline constexpr std::uint8_t kBiosScrollUp = 0x06;

inline constexpr int kScreenRows = 25;
inline constexpr int kMaxColumns = 80;
inline constexpr std::size_t kMaxScreenBytes = std::size_t{kScreenRows} * kMaxColumns * 2;
// Bytes on each side of the screen that nothing may ever write; a test build
// checks them after every operation. In 40-column mode the unused rest of the
// page counts as guard bytes too.
inline constexpr std::size_t kGuardBytes = 256;
inline constexpr std::uint8_t kGuardByte = 0xA5;

// Observes each BIOS video call with the registers as passed in.
using BiosObserver = void (*)(void* context, const Registers& registers);
// Supplies the status port's value; without one the port has no pacing and
// the retrace wait returns at once.
using StatusPortSource = std::uint8_t (*)(void* context, std::uint16_t port);

class Machine {
 public:
  explicit Machine(std::uint8_t mode = kMode80Color);

  // Modes 1, 3 and 7; any other is refused with an illegal function call.
  void SetMode(std::uint8_t mode);
  [[nodiscard]] std::uint8_t Mode() const { return mode_; }
  [[nodiscard]] int Columns() const { return mode_ == kMode40Color ? 40 : 80; }
  [[nodiscard]] int Rows() const { return kScreenRows; }
  // The accessors below are inline: every cell a primitive touches goes
  // through them.
  [[nodiscard]] std::uint16_t Segment() const {
    return mode_ == kMode80Mono ? kMonoSegment : kColorSegment;
  }
  [[nodiscard]] std::uint16_t StatusPort() const {
    return mode_ == kMode80Mono ? kMonoStatusPort : kColorStatusPort;
  }
  [[nodiscard]] std::size_t ScreenBytes() const {
    return static_cast<std::size_t>(Rows()) * static_cast<std::size_t>(Columns()) * 2;
  }

  // Video memory of the adapter's segment. An offset whose cell is not on the
  // visible screen, or another segment, is dropped: writes do nothing, reads
  // give 0, and nothing outside the screen is touched.
  [[nodiscard]] bool OnScreen(std::uint16_t segment, std::uint16_t offset) const {
    return segment == Segment() && offset < ScreenBytes();
  }
  [[nodiscard]] std::uint8_t ReadByte(std::uint16_t segment, std::uint16_t offset) const {
    return OnScreen(segment, offset) ? memory_[kGuardBytes + offset] : 0;
  }
  void WriteByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    if (OnScreen(segment, offset)) memory_[kGuardBytes + offset] = value;
  }
  // The same bytes as one span: the visible screen when `segment` is the
  // adapter's, else empty, so that nothing off the screen can be reached.
  [[nodiscard]] std::span<std::uint8_t> VideoMemory(std::uint16_t segment) {
    if (segment != Segment()) return {};
    return std::span<std::uint8_t>(memory_).subspan(kGuardBytes, ScreenBytes());
  }

  // The visible screen, row by row, two bytes a cell: what a front-end shows.
  [[nodiscard]] std::span<const std::uint8_t> Screen() const;
  // The cell word at a 0-based row and column of the visible screen.
  [[nodiscard]] std::uint16_t CellAt(int row, int col) const;
  void SetCellAt(int row, int col, std::uint16_t cell);
  [[nodiscard]] bool GuardsIntact() const;

  // Only the active adapter's status port answers; others float high.
  [[nodiscard]] std::uint8_t ReadPort(std::uint16_t port) {
    ++portReads_;
    if (port != StatusPort()) return 0xFF;
    if (statusSource_ != nullptr) return statusSource_(statusSourceContext_, port);
    // Without pacing the port alternates, so each half of the retrace wait
    // ends on its first read.
    unpacedRetrace_ = !unpacedRetrace_;
    return unpacedRetrace_ ? 0 : kRetraceBit;
  }
  // Whether reads of the status port come from a source. Without one nothing
  // can watch a wait, and a run of waits can be done at once.
  [[nodiscard]] bool PortPaced() const { return statusSource_ != nullptr; }
  // What `waits` retrace waits on the unpaced port do, done at once: the same
  // reads counted and the port left in the same state.
  void UnpacedRetraceWaits(std::uint64_t waits) {
    if (waits == 0) return;
    // A port left between the halves of a wait costs one read more, once.
    portReads_ += 2 * waits + (unpacedRetrace_ ? 1 : 0);
    unpacedRetrace_ = false;
  }
  void DisableInterrupts() { interruptsEnabled_ = false; }
  void EnableInterrupts() { interruptsEnabled_ = true; }
  [[nodiscard]] bool InterruptsEnabled() const { return interruptsEnabled_; }

  // Interrupt 0x10: get mode (AH 0x0F) and scroll up (AH 0x06); others are
  // observed and otherwise ignored. Get mode is inline: every primitive call
  // asks it afresh.
  void Int10(Registers& registers) {
    if (biosObserver_ != nullptr) biosObserver_(biosObserverContext_, registers);
    if (High(registers.ax) == kBiosGetMode) {
      registers.ax = Word(static_cast<std::uint8_t>(Columns()), mode_);
      registers.bx = Word(0, Low(registers.bx));  // active page 0
      return;
    }
    OtherService(registers);
  }

  void SetBiosObserver(BiosObserver observer, void* context);
  void SetStatusPortSource(StatusPortSource source, void* context);
  // A key read ahead by KeyWaiting belongs to the source it came from, so a
  // new source starts without it.
  void SetKeySource(KeySource source) {
    keys_ = source;
    lookAhead_.reset();
  }
  // The next key; EndOfInput when no source is installed.
  [[nodiscard]] Key ReadKey();
  // The BIOS keyboard service. Read: waits for the next key and gives its
  // word (scan code high, character low, 0 there for a key without one);
  // kNoKey once the source has no more keys. Status: whether a key is there
  // to read at once; it stays to be read, by either reading.
  [[nodiscard]] std::uint16_t ReadKeyWord() { return ReadKey().word; }
  [[nodiscard]] bool KeyWaiting();
  // Puts a key in front of the source's next ones, as the BIOS's write to
  // the keyboard buffer does, so that the next read gives it; false (and
  // nothing changed) when a key read ahead is already waiting there.
  bool StuffKey(const Key& key) {
    if (lookAhead_) return false;
    lookAhead_ = key;
    return true;
  }
  // The pointer, beside the keyboard: a source of the events that a key of
  // kKeyPointer announces. None is installed at first, and then no event
  // is ever there.
  void SetPointerSource(PointerSource source) { pointer_ = source; }
  [[nodiscard]] bool TakePointer(PointerEvent& event) {
    return pointer_.take != nullptr && pointer_.take(pointer_.context, event);
  }

  [[nodiscard]] std::uint64_t PortReads() const { return portReads_; }

 private:
  void OtherService(const Registers& registers);
  void ScrollUp(const Registers& registers);

  std::uint8_t mode_;
  bool interruptsEnabled_ = true;
  bool unpacedRetrace_ = false;
  std::uint64_t portReads_ = 0;
  BiosObserver biosObserver_ = nullptr;
  void* biosObserverContext_ = nullptr;
  StatusPortSource statusSource_ = nullptr;
  void* statusSourceContext_ = nullptr;
  KeySource keys_{};
  PointerSource pointer_{};
  std::optional<Key> lookAhead_;
  std::array<std::uint8_t, kGuardBytes + kMaxScreenBytes + kGuardBytes> memory_{};
};

}  // namespace popwin::emu
