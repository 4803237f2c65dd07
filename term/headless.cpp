#include "term/headless.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "popwin/common/printable.hpp"
#include "term/signals.hpp"

namespace popwin::term {

bool ChooseHeadless(bool inputIsTerminal, bool outputIsTerminal, const char* term) {
  if (!inputIsTerminal || !outputIsTerminal || term == nullptr) return true;
  const std::string_view name = term;
  return name.empty() || name == "dumb";
}

std::string HeadlessNotice(bool inputIsTerminal, bool outputIsTerminal, const char* term,
                           bool unknownTerminal) {
  if (!inputIsTerminal) return {};
  std::string why;
  // Output sent to a file or a pipe by someone typing at the terminal: what
  // they type is read as lines while it echoes, which needs saying.
  if (!outputIsTerminal) {
    why = "output is not a terminal";
  } else if (term == nullptr || term[0] == '\0') {
    why = "TERM is not set";
  } else if (std::string_view(term) == "dumb") {
    why = "TERM is dumb";
  } else if (unknownTerminal) {
    why = "unknown TERM=" + Printable(term);
  } else {
    return {};
  }
  // Short enough to stay on one row of an 80-column terminal.
  return "popwin: " + why + "; running headless (Ctrl-D ends the input)";
}

bool LineKeys::Refill() {
  for (;;) {
    if (stopped_ != nullptr) {
      if (!stopped_() && fd_ >= 0) static_cast<void>(WaitForInputOrSignal(fd_));
      if (stopped_() || fd_ < 0) {
        interrupted_ = true;
        return false;
      }
    }
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      next_ = 0;
      end_ = static_cast<std::size_t>(got);
      return true;
    }
    // A read error ends the input like its end: there is nothing more to
    // type. It is kept, so that the run is not taken for a whole one.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) readError_ = errno;
    return false;
  }
}

emu::Key LineKeys::Next() {
  using Kind = emu::Key::Kind;
  while (!ended_) {
    if (next_ == end_ && !Refill()) {
      ended_ = true;
      // A line cut short by a stop is not entered.
      if (lineOpen_ && !interrupted_) {
        lineOpen_ = false;
        return emu::Key::Of(Kind::Enter);
      }
      break;
    }
    const unsigned char byte = buffer_[next_++];
    if (byte == '\r') continue;
    if (byte == '\n') {
      lineOpen_ = false;
      return emu::Key::Of(Kind::Enter);
    }
    lineOpen_ = true;
    if (byte == 0x08 || byte == 0x7F) return emu::Key::Of(Kind::Backspace);
    if (byte == 0x1B) return emu::Key::Of(Kind::Escape);
    if (byte >= 32 && byte <= 126) return emu::Key::Typed(byte);
  }
  return emu::Key::Of(Kind::EndOfInput);
}

bool LineKeys::Ready() {
  if (ended_ || next_ < end_) return true;
  // Readable, at its end or broken: a read returns at once either way.
  pollfd input{fd_, POLLIN, 0};
  return ::poll(&input, 1, 0) != 0;
}

emu::KeySource LineKeys::Source() {
  return emu::KeySource{[](void* context) { return static_cast<LineKeys*>(context)->Next(); }, this,
                        [](void* context) { return static_cast<LineKeys*>(context)->Ready(); }};
}

}  // namespace popwin::term
