/*
 * Turns the bytes of DOS standard input into keys. Next pulls bytes through NextByte, one DOS call
 * each from a device or from a refilled buffer for a file, and carries line state between calls.
 * Source hands out this object's address, so the object must outlive the key source's use.
 */
#include "dos/programs/input_keys.hpp"

// The runtime's DOS services, the real-mode or the protected-mode ones, by
// the program's include path (dos/runtime or dos/pm).
#include "dos.hpp"

namespace popwin::dos {

namespace {

constexpr std::uint8_t kCtrlZ = 0x1A;

}  // namespace

InputKeys::InputKeys(void (*beforeKey)(void* context), void* context)
    : beforeKey_(beforeKey), context_(context), console_(IsDevice(kStandardInput)) {}

int InputKeys::NextByte() {
  if (console_) {
    const std::uint8_t byte = ReadInputByte();
    return byte == kCtrlZ ? -1 : byte;
  }
  if (next_ == end_) {
    const Result got = Read(kStandardInput, buffer_.data(), kBufferBytes);
    // A read error ends the input like its end: there is nothing more to type.
    if (got.failed || got.value == 0) return -1;
    next_ = 0;
    end_ = got.value;
  }
  return buffer_[next_++];
}

emu::Key InputKeys::Next() {
  using Kind = emu::Key::Kind;
  if (beforeKey_ != nullptr) beforeKey_(context_);
  while (!ended_) {
    const int byte = NextByte();
    if (byte < 0) {
      ended_ = true;
      // A file holding "AB" alone gives A, B, Enter, and EndOfInput from the next call on.
      if (lineOpen_) {
        lineOpen_ = false;
        return emu::Key::Of(Kind::Enter);
      }
      break;
    }
    // CR has already returned Enter, so the LF after it is dropped here, perhaps a call later; CR
    // CR or LF LF still gives two Enters.
    const bool pairedLineFeed = afterCarriageReturn_ && byte == '\n';
    afterCarriageReturn_ = byte == '\r';
    if (pairedLineFeed) continue;
    if (byte == '\r' || byte == '\n') {
      lineOpen_ = false;
      return emu::Key::Of(Kind::Enter);
    }
    lineOpen_ = true;
    if (byte == 0x08 || byte == 0x7F) return emu::Key::Of(Kind::Backspace);
    if (byte == 0x1B) return emu::Key::Of(Kind::Escape);
    if (byte >= 32 && byte <= 126) return emu::Key::Typed(static_cast<std::uint8_t>(byte));
    // The scan code bypasses NextByte, so 0x1A is not taken for Ctrl-Z; scan 0x4B becomes 0x4B00.
    if (byte == 0 && console_) {
      const auto scan = static_cast<std::uint16_t>(ReadInputByte());
      return emu::Key::Pressed(static_cast<std::uint16_t>(scan << 8));
    }
  }
  return emu::Key::Of(Kind::EndOfInput);
}

bool InputKeys::Ready() { return ended_ || next_ < end_ || !console_ || InputReady(); }

emu::KeySource InputKeys::Source() {
  return emu::KeySource{[](void* context) { return static_cast<InputKeys*>(context)->Next(); },
                        this,
                        [](void* context) { return static_cast<InputKeys*>(context)->Ready(); }};
}

}  // namespace popwin::dos
