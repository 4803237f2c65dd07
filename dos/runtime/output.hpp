// Standard output through a buffer: DOS writes are slow one byte at a time,
// and a write error must still reach the exit status.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/runtime/dos.hpp"

namespace popwin::dos {

class BufferedOutput {
 public:
  explicit BufferedOutput(std::uint16_t handle) : handle_(handle) {}

  void Put(const char* data, std::size_t bytes) {
    for (std::size_t k = 0; k < bytes; ++k) {
      if (used_ == sizeof(buffer_)) static_cast<void>(Flush());
      buffer_[used_++] = data[k];
    }
  }
  // False once any write has failed or been cut short (a full disk).
  bool Flush() {
    if (used_ > 0) {
      const Result result = Write(handle_, buffer_, used_);
      if (result.failed || result.value != used_) failed_ = true;
      used_ = 0;
    }
    return !failed_;
  }

 private:
  std::uint16_t handle_;
  std::uint16_t used_ = 0;
  bool failed_ = false;
  char buffer_[512];
};

[[nodiscard]] inline BufferedOutput& StandardOutput() {
  static BufferedOutput output(kStandardOutput);
  return output;
}

}  // namespace popwin::dos
