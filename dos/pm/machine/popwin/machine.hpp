// The PC machine of the protected-mode DOS programs. One machine is on the
// adapter: the one a program puts there (UseAdapter), whose cells are the
// real video memory and whose BIOS is the PC's. Every other machine (the
// display on which a hidden window's face is written, for one) lies in
// memory, as the emulated machine does, and never touches the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "dos/machine/adapter_machine.hpp"
#include "dos/pm/machine/pm_ports.hpp"
#include "popwin/emu/machine.hpp"

namespace popwin::pc {

class Machine {
 public:
  using Adapter = AdapterMachine<ProtectedModePorts>;

  // A machine in memory, in mode 3 with a blank screen.
  Machine() = default;
  Machine(const Machine&) = delete;
  // A machine given a fresh one stays where it is: in memory it becomes the
  // fresh one, and on the adapter the BIOS sets mode 3, which blanks the
  // screen, and nothing is installed on it any more.
  Machine& operator=(Machine&& fresh) {
    if (onAdapter_) {
      adapter_ = Adapter();
      adapter_.SetMode(emu::kMode80Color);
    } else {
      memory_ = std::move(fresh.memory_);
    }
    return *this;
  }

  // From now on this machine is the adapter, in the mode the BIOS has, the
  // screen left as it is.
  void UseAdapter() {
    onAdapter_ = true;
    adapter_ = Adapter();
  }
  [[nodiscard]] bool OnAdapter() const { return onAdapter_; }

  void SetMode(std::uint8_t mode) { onAdapter_ ? adapter_.SetMode(mode) : memory_.SetMode(mode); }
  [[nodiscard]] std::uint8_t Mode() const { return onAdapter_ ? adapter_.Mode() : memory_.Mode(); }
  [[nodiscard]] int Columns() const { return onAdapter_ ? adapter_.Columns() : memory_.Columns(); }
  [[nodiscard]] int Rows() const { return onAdapter_ ? adapter_.Rows() : memory_.Rows(); }
  [[nodiscard]] std::uint16_t Segment() const {
    return onAdapter_ ? adapter_.Segment() : memory_.Segment();
  }
  [[nodiscard]] std::uint16_t StatusPort() const {
    return onAdapter_ ? adapter_.StatusPort() : memory_.StatusPort();
  }
  [[nodiscard]] std::size_t ScreenBytes() const {
    return onAdapter_ ? adapter_.ScreenBytes() : memory_.ScreenBytes();
  }

  [[nodiscard]] std::size_t CellsOnScreen(std::uint16_t segment, std::uint16_t offset,
                                          std::size_t count) const {
    return onAdapter_ ? adapter_.CellsOnScreen(segment, offset, count)
                      : memory_.CellsOnScreen(segment, offset, count);
  }
  [[nodiscard]] std::uint16_t ReadCell(std::uint16_t segment, std::uint16_t offset) const {
    return onAdapter_ ? adapter_.ReadCell(segment, offset) : memory_.ReadCell(segment, offset);
  }
  void WriteCell(std::uint16_t segment, std::uint16_t offset, std::uint16_t cell) {
    onAdapter_ ? adapter_.WriteCell(segment, offset, cell)
               : memory_.WriteCell(segment, offset, cell);
  }
  void WriteCells(std::uint16_t segment, std::uint16_t offset,
                  std::span<const std::uint16_t> cells) {
    onAdapter_ ? adapter_.WriteCells(segment, offset, cells)
               : memory_.WriteCells(segment, offset, cells);
  }
  void ReadCells(std::uint16_t segment, std::uint16_t offset,
                 std::span<std::uint16_t> cells) const {
    onAdapter_ ? adapter_.ReadCells(segment, offset, cells)
               : memory_.ReadCells(segment, offset, cells);
  }
  std::size_t WriteText(std::uint16_t segment, std::uint16_t offset, std::span<const char> chars,
                        std::uint8_t attr) {
    return onAdapter_ ? adapter_.WriteText(segment, offset, chars, attr)
                      : memory_.WriteText(segment, offset, chars, attr);
  }
  void FillCells(std::uint16_t segment, std::uint16_t offset, std::size_t count,
                 std::uint16_t cell) {
    onAdapter_ ? adapter_.FillCells(segment, offset, count, cell)
               : memory_.FillCells(segment, offset, count, cell);
  }
  void PaintCells(std::uint16_t segment, std::uint16_t offset, std::size_t count,
                  std::uint8_t attr) {
    onAdapter_ ? adapter_.PaintCells(segment, offset, count, attr)
               : memory_.PaintCells(segment, offset, count, attr);
  }
  [[nodiscard]] std::uint16_t CellAt(int row, int col) const {
    return onAdapter_ ? adapter_.CellAt(row, col) : memory_.CellAt(row, col);
  }

  [[nodiscard]] std::uint8_t ReadPort(std::uint16_t port) {
    return onAdapter_ ? adapter_.ReadPort(port) : memory_.ReadPort(port);
  }
  [[nodiscard]] bool PortPaced() const {
    return onAdapter_ ? adapter_.PortPaced() : memory_.PortPaced();
  }
  [[nodiscard]] bool Watched() const { return onAdapter_ ? adapter_.Watched() : memory_.Watched(); }
  void UnpacedRetraceWaits(std::uint64_t waits) {
    onAdapter_ ? adapter_.UnpacedRetraceWaits(waits) : memory_.UnpacedRetraceWaits(waits);
  }
  void DisableInterrupts() {
    onAdapter_ ? adapter_.DisableInterrupts() : memory_.DisableInterrupts();
  }
  void EnableInterrupts() { onAdapter_ ? adapter_.EnableInterrupts() : memory_.EnableInterrupts(); }
  [[nodiscard]] bool InterruptsEnabled() const {
    return onAdapter_ ? adapter_.InterruptsEnabled() : memory_.InterruptsEnabled();
  }
  void Int10(emu::Registers& registers) {
    onAdapter_ ? adapter_.Int10(registers) : memory_.Int10(registers);
  }

  void SetBiosObserver(emu::BiosObserver observer, void* context) {
    onAdapter_ ? adapter_.SetBiosObserver(observer, context)
               : memory_.SetBiosObserver(observer, context);
  }
  void SetStatusPortSource(emu::StatusPortSource source, void* context) {
    onAdapter_ ? adapter_.SetStatusPortSource(source, context)
               : memory_.SetStatusPortSource(source, context);
  }
  [[nodiscard]] emu::BiosObserver GetBiosObserver() const {
    return onAdapter_ ? adapter_.GetBiosObserver() : memory_.GetBiosObserver();
  }
  [[nodiscard]] void* BiosObserverContext() const {
    return onAdapter_ ? adapter_.BiosObserverContext() : memory_.BiosObserverContext();
  }
  [[nodiscard]] emu::StatusPortSource GetStatusPortSource() const {
    return onAdapter_ ? adapter_.GetStatusPortSource() : memory_.GetStatusPortSource();
  }
  [[nodiscard]] void* StatusPortSourceContext() const {
    return onAdapter_ ? adapter_.StatusPortSourceContext() : memory_.StatusPortSourceContext();
  }
  void SetKeySource(emu::KeySource source) {
    onAdapter_ ? adapter_.SetKeySource(source) : memory_.SetKeySource(source);
  }
  [[nodiscard]] emu::KeySource GetKeySource() const {
    return onAdapter_ ? adapter_.GetKeySource() : memory_.GetKeySource();
  }
  [[nodiscard]] emu::Key ReadKey() { return onAdapter_ ? adapter_.ReadKey() : memory_.ReadKey(); }
  [[nodiscard]] std::uint16_t ReadKeyWord() {
    return onAdapter_ ? adapter_.ReadKeyWord() : memory_.ReadKeyWord();
  }
  [[nodiscard]] bool KeyWaiting() {
    return onAdapter_ ? adapter_.KeyWaiting() : memory_.KeyWaiting();
  }
  bool StuffKey(const emu::Key& key) {
    return onAdapter_ ? adapter_.StuffKey(key) : memory_.StuffKey(key);
  }
  void SetPointerSource(emu::PointerSource source) {
    onAdapter_ ? adapter_.SetPointerSource(source) : memory_.SetPointerSource(source);
  }
  [[nodiscard]] bool TakePointer(emu::PointerEvent& event) {
    return onAdapter_ ? adapter_.TakePointer(event) : memory_.TakePointer(event);
  }
  [[nodiscard]] std::uint64_t PortReads() const {
    return onAdapter_ ? adapter_.PortReads() : memory_.PortReads();
  }

 private:
  bool onAdapter_ = false;
  emu::Machine memory_;
  // Asks the BIOS nothing until the machine is put on the adapter.
  Adapter adapter_{Adapter::kNotAsked};
};

}  // namespace popwin::pc

namespace popwin {

namespace pc {
using Ports = ProtectedModePorts;
}  // namespace pc

using Machine = pc::Machine;

}  // namespace popwin
