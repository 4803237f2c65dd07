// The CRT status port when nothing paces it: the retrace bit alternates on
// every read, so each half of a retrace wait ends on its first read. The
// machine's own port and a clock at Pace::Off both answer this way.
#pragma once

#include <cstdint>

#include "popwin/emu/pc.hpp"

namespace popwin::emu {

namespace detail {

// A struct, whose members are public from its start.
struct UnpacedPort {
  [[nodiscard]] std::uint8_t Read() {
    ++reads_;
    return BetweenHalves() ? 0 : kRetraceBit;
  }
  // What `waits` retrace waits do at once: the reads they make, and the port
  // left where they leave it. A port left between the halves of a wait
  // costs one read more, once.
  void Waits(std::uint64_t waits) {
    if (waits == 0) return;
    // Two reads a wait, and the one read more of a port left between the
    // halves: rounded up to even, which is where the waits leave it.
    reads_ = (reads_ + 2 * waits + 1) & ~std::uint64_t{1};
  }
  // Every read made of the port, one by one or by a run of waits.
  [[nodiscard]] std::uint64_t Reads() const { return reads_; }

 private:
  // The last read gave 0: a wait has seen the retrace end and waits for the
  // next to begin. Each read turns the bit over and a wait reads it twice,
  // so the port is between the halves after an odd number of reads: the
  // count is the port's whole state, and a run of waits one store of it.
  [[nodiscard]] bool BetweenHalves() const { return (reads_ & 1) != 0; }

  std::uint64_t reads_ = 0;
};

}  // namespace detail

}  // namespace popwin::emu
