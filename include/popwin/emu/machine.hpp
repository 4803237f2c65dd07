// The emulated PC: video memory of the first display page, the video mode,
// the CRT status port, the interrupt flag, the BIOS video services and the
// keyboard. No I/O: a front-end reads the memory and feeds the keys.
//
// The seam. The screen layer reaches a machine through popwin::Machine (see
// popwin/machine.hpp) and only through these members, which a real PC's
// machine gives with the same meaning:
// - Mode(), Columns(), Rows(), Segment(), StatusPort(), ScreenBytes(): the
//   mode's facts, read without a BIOS call;
// - the cell operations, each addressed by segment and 16-bit byte offset as
//   the adapter's memory is: ReadCell, WriteCell, ReadCells, WriteCells,
//   WriteText, FillCells, PaintCells, and CellsOnScreen, how many cells of a
//   run they reach. A cell whose two bytes are not both on the visible
//   screen of the adapter's segment is dropped (a write does nothing, a read
//   gives 0 or leaves its element as it was), a run stops at the screen's
//   end, and nothing outside the screen is ever touched; no pointer into
//   video memory is given out;
// - Int10(Registers&): get mode (AH 0x0F) and scroll up (AH 0x06);
// - ReadPort, PortPaced, UnpacedRetraceWaits: the status port, and on a port
//   that nothing paces the waits of a run done at once (a real PC is always
//   paced);
// - Watched: whether anything can see a primitive's BIOS calls or its waits
//   (a BIOS observer, a source of the status port or a call of it under
//   way); a machine that is not watched is not paced, and a real PC always
//   is;
// - DisableInterrupts, EnableInterrupts;
// - ReadKey, ReadKeyWord, KeyWaiting: the BIOS keyboard service;
// - the observers and sources, installed by the scoped objects below.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "popwin/common/error.hpp"
#include "popwin/emu/keys.hpp"
#include "popwin/emu/pc.hpp"
#include "popwin/emu/registers.hpp"
#include "popwin/emu/unpaced_port.hpp"

namespace popwin::emu {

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
  // The accessors below are inline and kept from the mode set: every cell a
  // primitive touches goes through them.
  [[nodiscard]] std::uint16_t Segment() const { return segment_; }
  [[nodiscard]] std::uint16_t StatusPort() const { return statusPort_; }
  [[nodiscard]] std::size_t ScreenBytes() const { return screenBytes_; }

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

  // How many of the `count` cells from `offset` lie whole on the visible
  // screen of `segment`, up to its end: 0 for another segment. The cell
  // operations below write or read that many.
  [[nodiscard]] std::size_t CellsOnScreen(std::uint16_t segment, std::uint16_t offset,
                                          std::size_t count) const {
    return segment == segment_ ? CellsWithin(screenBytes_, offset, count) : 0;
  }

  // The cell operations of the seam. A cell word holds the character in its
  // low byte and the attribute in its high byte, as video memory holds them
  // from its lower address up. All are inline: the primitives' every cell
  // goes through them.
  [[nodiscard]] std::uint16_t ReadCell(std::uint16_t segment, std::uint16_t offset) const {
    if (!CellOnScreen(segment, offset)) return 0;
    // Subscripts of the member array, not a pointer into it: the compiler
    // then knows a cell's bytes are not the screen's size or segment, and a
    // caller's loop of single cells keeps those in registers.
    const std::size_t at = kGuardBytes + offset;
    return Word(memory_[at + 1], memory_[at]);
  }
  void WriteCell(std::uint16_t segment, std::uint16_t offset, std::uint16_t cell) {
    if (!CellOnScreen(segment, offset)) return;
    const std::size_t at = kGuardBytes + offset;
    memory_[at] = Low(cell);
    memory_[at + 1] = High(cell);
  }
  // The run of cells.size() cells from `offset` into `cells`; the elements
  // of cells past the screen's end are left as they were.
  void ReadCells(std::uint16_t segment, std::uint16_t offset,
                 std::span<std::uint16_t> cells) const {
    const std::size_t n = CellsOnScreen(segment, offset, cells.size());
    const std::uint8_t* from = memory_.data() + kGuardBytes + offset;
    if constexpr (kCellsAsStored) {
      if (n > 0) std::memcpy(cells.data(), from, n * 2);
    } else {
      for (std::size_t i = 0; i < n; ++i) cells[i] = Word(from[2 * i + 1], from[2 * i]);
    }
  }
  void WriteCells(std::uint16_t segment, std::uint16_t offset,
                  std::span<const std::uint16_t> cells) {
    const std::size_t n = CellsOnScreen(segment, offset, cells.size());
    std::uint8_t* into = memory_.data() + kGuardBytes + offset;
    if constexpr (kCellsAsStored) {
      // Most runs are words of a few cells, for which a call of the
      // library's copy costs more than the cells.
      if (n <= 8) {
        for (std::size_t i = 0; i < n; ++i) std::memcpy(into + 2 * i, cells.data() + i, 2);
      } else {
        std::memcpy(into, cells.data(), n * 2);
      }
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        into[2 * i] = Low(cells[i]);
        into[2 * i + 1] = High(cells[i]);
      }
    }
  }
  // The run of chars.size() cells from `offset` become those characters, all
  // in `attr`: a text goes to the screen in one pass, with no cells made up
  // first. Gives the number of cells written, which is less than the text's
  // length only where the run reached the screen's end (0 off the screen),
  // so that a caller needs no check of its own for a run that fits.
  std::size_t WriteText(std::uint16_t segment, std::uint16_t offset, std::span<const char> chars,
                        std::uint8_t attr) {
    const std::size_t n = CellsOnScreen(segment, offset, chars.size());
    std::uint8_t* const into = memory_.data() + kGuardBytes + offset;
    SpreadText(into, chars.data(), n, attr);
    return n;
  }
  // `count` cells from `offset` all become `cell`.
  void FillCells(std::uint16_t segment, std::uint16_t offset, std::size_t count,
                 std::uint16_t cell) {
    const std::size_t n = CellsOnScreen(segment, offset, count);
    // Four cells in one word, in the order they lie in memory: four a
    // store, then the rest one by one.
    const std::uint8_t pair[2] = {Low(cell), High(cell)};
    std::uint8_t four[8];
    for (std::size_t b = 0; b < 8; b += 2) std::memcpy(four + b, pair, 2);
    std::uint64_t word = 0;
    std::memcpy(&word, four, sizeof word);
    std::uint8_t* const bytes = memory_.data() + kGuardBytes + offset;
    std::size_t i = 0;
    // A long run, a whole rectangle of full rows, goes a cache line a turn,
    // which the compiler makes its widest stores, with few steps of the
    // loop's own beside them.
    for (; i + 32 <= n; i += 32) {
      for (std::size_t j = 0; j < 64; j += 8) std::memcpy(bytes + 2 * i + j, &word, 8);
    }
    for (; i + 4 <= n; i += 4) std::memcpy(bytes + 2 * i, &word, 8);
    for (; i < n; ++i) std::memcpy(bytes + 2 * i, &word, 2);
  }
  // The attribute bytes of `count` cells from `offset` become `attr`; the
  // characters between them keep their values.
  void PaintCells(std::uint16_t segment, std::uint16_t offset, std::size_t count,
                  std::uint8_t attr) {
    const std::size_t n = CellsOnScreen(segment, offset, count);
    std::uint8_t* const bytes = memory_.data() + kGuardBytes + offset;
    // Nothing watches this memory, so eight cells go two words at a time,
    // their characters written back as they were: a byte store for each
    // attribute costs several times the cells' own copy.
    std::uint8_t pattern[8] = {};
    for (std::size_t b = 1; b < sizeof pattern; b += 2) pattern[b] = attr;
    std::uint64_t attrs = 0;
    std::memcpy(&attrs, pattern, sizeof attrs);
    for (std::size_t b = 0; b < sizeof pattern; ++b) pattern[b] = b % 2 == 0 ? 0xFF : 0x00;
    std::uint64_t chars = 0;
    std::memcpy(&chars, pattern, sizeof chars);
    const auto paintEight = [bytes, chars, attrs](std::size_t first) {
      std::uint64_t words[2];
      std::memcpy(words, bytes + 2 * first, sizeof words);
      words[0] = (words[0] & chars) | attrs;
      words[1] = (words[1] & chars) | attrs;
      std::memcpy(bytes + 2 * first, words, sizeof words);
    };
    std::size_t i = 0;
    // A long run, a whole rectangle of full rows, goes a cache line a turn,
    // so that the loop's own steps are few beside the cells'.
    for (; i + 32 <= n; i += 32) {
      for (std::size_t j = 0; j < 32; j += 8) paintEight(i + j);
    }
    for (; i + 8 <= n; i += 8) paintEight(i);
    for (; i < n; ++i) bytes[2 * i + 1] = attr;
  }

  // The visible screen, row by row, two bytes a cell: what a front-end shows.
  [[nodiscard]] std::span<const std::uint8_t> Screen() const;
  // The cell word at a 0-based row and column of the visible screen.
  [[nodiscard]] std::uint16_t CellAt(int row, int col) const;
  void SetCellAt(int row, int col, std::uint16_t cell);
  [[nodiscard]] bool GuardsIntact() const;

  // Only the active adapter's status port answers; others float high.
  [[nodiscard]] std::uint8_t ReadPort(std::uint16_t port) {
    if (port != StatusPort()) {
      ++otherPortReads_;
      return 0xFF;
    }
    if (statusSource_ != nullptr) {
      ++otherPortReads_;
      const InSource inSource(*this);
      return statusSource_(statusSourceContext_, port);
    }
    return unpaced_.Read();
  }
  // Whether reads of the status port come from a source. Without one nothing
  // can watch a wait, and a run of waits can be done at once.
  [[nodiscard]] bool PortPaced() const { return statusSource_ != nullptr; }
  // Whether a BIOS observer or a source of the status port is installed, or
  // the source's call is under way: one byte, kept as they change, so that
  // the usual primitive call tells it is alone with one test.
  [[nodiscard]] bool Watched() const { return watchers_ != 0; }
  // What `waits` retrace waits on the unpaced port do, done at once: the same
  // reads counted and the port left in the same state.
  void UnpacedRetraceWaits(std::uint64_t waits) { unpaced_.Waits(waits); }
  void DisableInterrupts() { interruptsEnabled_ = false; }
  void EnableInterrupts() { interruptsEnabled_ = true; }
  [[nodiscard]] bool InterruptsEnabled() const { return interruptsEnabled_; }

  // Interrupt 0x10: get mode (AH 0x0F) and scroll up (AH 0x06); others are
  // observed and otherwise ignored. Get mode is inline: every primitive call
  // asks it afresh.
  void Int10(Registers& registers) {
    // The status port's source, and a frame observer that runs inside it,
    // runs in the middle of a primitive's run of cells: a call back into a
    // primitive from there would write cells under the one in progress.
    // Every primitive and the scroll begin with this call, so it is refused
    // here, in every build: code 5.
    if (watchers_ != 0) [[unlikely]] {
      if ((watchers_ & kInSource) != 0) {
        static constexpr Place kRefusedAt = Place::Here();
        RefuseCall(kRefusedAt);
      }
      // The observer and the scroll are handed copies: the caller's
      // registers then never have their address taken, and the compiler
      // knows no store to them can reach the machine's own fields.
      if (biosObserver_ != nullptr) {
        const Registers seen = registers;
        biosObserver_(biosObserverContext_, seen);
      }
    }
    if (High(registers.ax) == kBiosGetMode) {
      registers.ax = Word(static_cast<std::uint8_t>(Columns()), mode_);
      registers.bx = Word(0, Low(registers.bx));  // active page 0
      return;
    }
    if (High(registers.ax) == kBiosScrollUp) {
      const Registers request = registers;
      ScrollUp(request);
    }
  }

  // The hooks, null meaning none. Programs install them through the scoped
  // objects below, which put back what was there before.
  void SetBiosObserver(BiosObserver observer, void* context);
  void SetStatusPortSource(StatusPortSource source, void* context);
  [[nodiscard]] BiosObserver GetBiosObserver() const { return biosObserver_; }
  [[nodiscard]] void* BiosObserverContext() const { return biosObserverContext_; }
  [[nodiscard]] StatusPortSource GetStatusPortSource() const { return statusSource_; }
  [[nodiscard]] void* StatusPortSourceContext() const { return statusSourceContext_; }
  // A key read ahead by KeyWaiting belongs to the source it came from, so a
  // new source starts without it.
  void SetKeySource(KeySource source) {
    keys_ = source;
    lookAhead_.reset();
  }
  [[nodiscard]] KeySource GetKeySource() const { return keys_; }
  // The next key; EndOfInput when no source is installed.
  [[nodiscard]] Key ReadKey();
  // The BIOS keyboard service. Read: waits for the next key and gives its
  // word (scan code high, character low, 0 there for a key without one);
  // NoKey once the source has no more keys. Status: whether a key is there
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
  // KeyPointer announces. None is installed at first, and then no event
  // is ever there.
  void SetPointerSource(PointerSource source) { pointer_ = source; }
  [[nodiscard]] bool TakePointer(PointerEvent& event) {
    return pointer_.take != nullptr && pointer_.take(pointer_.context, event);
  }

  [[nodiscard]] std::uint64_t PortReads() const { return otherPortReads_ + unpaced_.Reads(); }

 private:
  // Where video memory holds a cell's two bytes in the order of a cell word
  // in memory, character byte first, a run copies as bytes.
  static constexpr bool kCellsAsStored = std::endian::native == std::endian::little;
  static constexpr std::size_t kMemoryAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  static_assert(kGuardBytes % kMemoryAlignment == 0, "the screen starts as aligned as the memory");

  // Marks a call of the status port's source for its duration, also when
  // the source stops the run by an exception.
  class InSource {
   public:
    explicit InSource(Machine& machine) : machine_(machine) { machine_.Watch(kInSource, true); }
    ~InSource() { machine_.Watch(kInSource, false); }
    InSource(const InSource&) = delete;
    InSource& operator=(const InSource&) = delete;

   private:
    Machine& machine_;
  };

  // What can see a primitive's calls and waits, a bit each of watchers_.
  static constexpr std::uint8_t kObserverWatches = 1;
  static constexpr std::uint8_t kSourceWatches = 2;
  static constexpr std::uint8_t kInSource = 4;
  void Watch(std::uint8_t watcher, bool on) {
    watchers_ = static_cast<std::uint8_t>(on ? watchers_ | watcher : watchers_ & ~watcher);
  }

  // The n cells at `into` become the characters at `from` in `attr`. A text
  // never lies in video memory; said so, the compiler writes many cells a
  // store without first checking whether the two overlap. Nothing watches
  // this memory while a run is written, so the cells past the last whole
  // sixteen go as the run's last sixteen, written over the ones before with
  // the same bytes, and a shorter run as two overlapping halves: no loop of
  // single cells, which would need registers of its own.
  static void SpreadText(std::uint8_t* __restrict into, const char* __restrict from, std::size_t n,
                         std::uint8_t attr) {
    if (n >= 16) {
      const std::size_t whole = n & ~std::size_t{15};
      for (std::size_t i = 0; i < whole; ++i) {
        into[2 * i] = static_cast<std::uint8_t>(from[i]);
        into[2 * i + 1] = attr;
      }
      if (whole != n) SpreadCells<16>(into + 2 * (n - 16), from + (n - 16), attr);
    } else if (n >= 8) {
      SpreadCells<8>(into, from, attr);
      SpreadCells<8>(into + 2 * (n - 8), from + (n - 8), attr);
    } else if (n >= 4) {
      SpreadCells<4>(into, from, attr);
      SpreadCells<4>(into + 2 * (n - 4), from + (n - 4), attr);
    } else {
      for (std::size_t i = 0; i < n; ++i) SpreadCells<1>(into + 2 * i, from + i, attr);
    }
  }
  template <std::size_t kCells>
  static void SpreadCells(std::uint8_t* __restrict into, const char* __restrict from,
                          std::uint8_t attr) {
    for (std::size_t i = 0; i < kCells; ++i) {
      into[2 * i] = static_cast<std::uint8_t>(from[i]);
      into[2 * i + 1] = attr;
    }
  }

  // Whether the one cell at `offset` lies whole on the visible screen.
  [[nodiscard]] bool CellOnScreen(std::uint16_t segment, std::uint16_t offset) const {
    return segment == segment_ && std::size_t{offset} + 2 <= screenBytes_;
  }

  // Stops the program with code 5 at `at`. Out of line and given its place
  // by reference, so that a call that is not refused keeps no stack frame.
  [[noreturn, gnu::cold, gnu::noinline]] static void RefuseCall(const Place& at);
  void ScrollUp(const Registers& registers);

  std::uint8_t mode_;
  // What the mode gives, kept by SetMode for the accessors above.
  std::uint16_t segment_ = kColorSegment;
  std::uint16_t statusPort_ = kColorStatusPort;
  std::size_t screenBytes_ = kMaxScreenBytes;
  bool interruptsEnabled_ = true;
  std::uint8_t watchers_ = 0;
  // The reads of the unpaced port count themselves; these are the others,
  // of another port or from the source.
  detail::UnpacedPort unpaced_;
  std::uint64_t otherPortReads_ = 0;
  BiosObserver biosObserver_ = nullptr;
  void* biosObserverContext_ = nullptr;
  StatusPortSource statusSource_ = nullptr;
  void* statusSourceContext_ = nullptr;
  KeySource keys_{};
  PointerSource pointer_{};
  std::optional<Key> lookAhead_;
  // As aligned as an allocation is without asking for more (16 bytes on
  // x86-64), the guard bytes a multiple of it: a run of whole rows is then
  // stored in aligned words, none split across two cache lines, and a
  // machine made by new needs no allocation of a wider alignment, which not
  // every runtime has.
  alignas(kMemoryAlignment)
      std::array<std::uint8_t, kGuardBytes + kMaxScreenBytes + kGuardBytes> memory_{};
};

// Installs a key source for the object's lifetime, then puts back the one
// before, so that a program that stops by an exception leaves no source of
// keys that no longer exist.
class ScopedKeySource {
 public:
  ScopedKeySource(Machine& machine, KeySource source)
      : machine_(machine), previous_(machine.GetKeySource()) {
    machine_.SetKeySource(source);
  }
  ~ScopedKeySource() { machine_.SetKeySource(previous_); }
  ScopedKeySource(const ScopedKeySource&) = delete;
  ScopedKeySource& operator=(const ScopedKeySource&) = delete;

 private:
  Machine& machine_;
  KeySource previous_;
};

// The same for the status port's source.
class ScopedStatusPortSource {
 public:
  ScopedStatusPortSource(Machine& machine, StatusPortSource source, void* context)
      : machine_(machine),
        previous_(machine.GetStatusPortSource()),
        previousContext_(machine.StatusPortSourceContext()) {
    machine_.SetStatusPortSource(source, context);
  }
  ~ScopedStatusPortSource() { machine_.SetStatusPortSource(previous_, previousContext_); }
  ScopedStatusPortSource(const ScopedStatusPortSource&) = delete;
  ScopedStatusPortSource& operator=(const ScopedStatusPortSource&) = delete;

 private:
  Machine& machine_;
  StatusPortSource previous_;
  void* previousContext_;
};

// The same for the observer of BIOS calls.
class ScopedBiosObserver {
 public:
  ScopedBiosObserver(Machine& machine, BiosObserver observer, void* context)
      : machine_(machine),
        previous_(machine.GetBiosObserver()),
        previousContext_(machine.BiosObserverContext()) {
    machine_.SetBiosObserver(observer, context);
  }
  ~ScopedBiosObserver() { machine_.SetBiosObserver(previous_, previousContext_); }
  ScopedBiosObserver(const ScopedBiosObserver&) = delete;
  ScopedBiosObserver& operator=(const ScopedBiosObserver&) = delete;

 private:
  Machine& machine_;
  BiosObserver previous_;
  void* previousContext_;
};

}  // namespace popwin::emu
