// The write of a present's bytes to a terminal that may push back: set
// non-blocking by another program sharing it, interrupted, short, or gone.
#pragma once

#include <string_view>

namespace popwin::term {

enum class FrameWrite : unsigned char {
  Sent,     // every byte went out, in order
  Stopped,  // a stop signal came while waiting for room: the rest was left
  Gone,     // the terminal is gone (EIO, EPIPE, a hang-up): the rest was left
};

// Writes all of `bytes` to `fd`. A short write goes on from where it ended
// and an interrupted one is tried again; where the terminal has no room
// (EAGAIN), it waits in poll until the terminal takes more, never spinning.
// A stop signal that comes meanwhile (see HoldSignals) ends the wait, so a
// run whose terminal no longer drains can still be ended; one that came
// before the first wait does not, so that the last screen of a stopped run
// still arrives whole.
[[nodiscard]] FrameWrite WriteFrame(int fd, std::string_view bytes);

}  // namespace popwin::term
