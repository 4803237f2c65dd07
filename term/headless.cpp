#include "term/headless.hpp"

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace popwin::term {

bool ChooseHeadless(bool inputIsTerminal, bool outputIsTerminal, const char* term) {
  if (!inputIsTerminal || !outputIsTerminal || term == nullptr) return true;
  const std::string_view name = term;
  return name.empty() || name == "dumb";
}

bool LineKeys::Refill() {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      next_ = 0;
      end_ = static_cast<std::size_t>(got);
      return true;
    }
    // A read error ends the input like its end: there is nothing more to type.
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

emu::Key LineKeys::Next() {
  using Kind = emu::Key::Kind;
  while (!ended_) {
    if (next_ == end_ && !Refill()) {
      ended_ = true;
      if (lineOpen_) {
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

emu::KeySource LineKeys::Source() {
  return emu::KeySource{[](void* context) { return static_cast<LineKeys*>(context)->Next(); },
                        this};
}

}  // namespace popwin::term
