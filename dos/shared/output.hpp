// Standard output through a buffer, for both DOS runtimes: DOS writes are
// slow one byte at a time (in protected mode each costs two mode switches),
// and a write error must still reach the exit status. The runtime's own
// dos.hpp is on its include path (dos/runtime or dos/pm).
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos.hpp"

namespace popwin::dos {

// All zero at the start, so the object lies in the zeroed storage and is
// ready before any static constructor runs.
template <std::uint16_t kHandle, std::uint16_t kBytes>
class BufferedOutput {
 public:
  void Put(const char* data, std::size_t bytes) {
    for (std::size_t k = 0; k < bytes; ++k) {
      if (used_ == kBytes) static_cast<void>(Flush());
      buffer_[used_++] = data[k];
    }
  }
  // False once any write has failed or been cut short (a full disk).
  bool Flush() {
    if (used_ > 0) {
      const Result result = Write(kHandle, buffer_, used_);
      if (result.failed || result.value != used_) failed_ = true;
      used_ = 0;
    }
    return !failed_;
  }

 private:
  std::uint16_t used_ = 0;
  bool failed_ = false;
  char buffer_[kBytes];
};

}  // namespace popwin::dos
