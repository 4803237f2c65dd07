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
    betweenHalves_ = !betweenHalves_;
    return betweenHalves_ ? 0 : kRetraceBit;
  }
  // What `waits` retrace waits do at once: the reads they make, and the port
  // left where they leave it. A port left between the halves of a wait
  // costs one read more, once.
  [[nodiscard]] std::uint64_t Waits(std::uint64_t waits) {
    if (waits == 0) return 0;
    const std::uint64_t reads = 2 * waits + (betweenHalves_ ? 1 : 0);
    betweenHalves_ = false;
    return reads;
  }

 private:
  // The last read gave 0: a wait has seen the retrace end and waits for the
  // next to begin.
  bool betweenHalves_ = false;
};

}  // namespace detail

}  // namespace popwin::emu
