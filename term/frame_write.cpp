#include "term/frame_write.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "term/signals.hpp"

namespace popwin::term {

FrameWrite WriteFrame(int fd, std::string_view bytes) {
  // Counted when the first wait for room begins, not before the first write:
  // a present that goes straight out, as nearly all do, then makes no look
  // at the held signals, each of which is a system call.
  int stopsBefore = -1;
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
    if (put > 0) {
      written += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
      if (stopsBefore < 0) stopsBefore = StopSignalCount();
      if (!WaitForOutputRoomOrSignal(fd)) return FrameWrite::Gone;
      if (StopSignalCount() != stopsBefore) return FrameWrite::Stopped;
      continue;
    }
    // EIO from a terminal whose other side closed, EPIPE, and any other
    // error: nothing more can reach it.
    return FrameWrite::Gone;
  }
  return FrameWrite::Sent;
}

}  // namespace popwin::term
