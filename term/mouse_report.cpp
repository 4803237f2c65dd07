#include "term/mouse_report.hpp"

#include <algorithm>
#include <cstddef>

namespace popwin::term {

namespace {

// The buttons a report can hold down; the wheel's are 4 and 5.
constexpr int kButtons = 5;

// The bytes of a control sequence after its introducer, as ECMA-48 has
// them: parameters, then intermediates, then one final byte.
bool IsParameterByte(int input) { return input >= 0x30 && input <= 0x3F; }
bool IsIntermediateByte(int input) { return input >= 0x20 && input <= 0x2F; }
bool IsFinalByte(int input) { return input >= 0x40 && input <= 0x7E; }

unsigned BitOf(int button) { return 1U << static_cast<unsigned>(button); }

MouseEvent At(MouseEvent::Action action, int row, int col) { return MouseEvent{action, row, col}; }

}  // namespace

void MouseReportReader::Begin(Form form) {
  underway_ = true;
  form_ = form;
  values_ = {};
  count_ = 0;
  digitSeen_ = false;
  malformed_ = false;
}

void MouseReportReader::Reset() {
  underway_ = false;
  held_ = 0;
}

MouseReportStep MouseReportReader::Feed(int input) {
  if (!underway_) return {MouseReportStep::Kind::Cut, std::nullopt};
  return form_ == Form::Sgr ? FeedSgr(input) : FeedX10(input);
}

MouseReportStep MouseReportReader::FeedSgr(int input) {
  // count_ is the parameter being read, from 0.
  if (input >= '0' && input <= '9') {
    digitSeen_ = true;
    if (!malformed_) {
      int& value = values_[static_cast<std::size_t>(count_)];
      // Past the largest a parameter may be, the report is malformed
      // however many digits follow.
      value = std::min(value * 10 + (input - '0'), kLargestParameter + 1);
    }
    return {MouseReportStep::Kind::More, std::nullopt};
  }
  if (input == ';') {
    if (!digitSeen_) malformed_ = true;
    digitSeen_ = false;
    if (count_ + 1 < kParameters) {
      ++count_;
    } else {
      malformed_ = true;
    }
    return {MouseReportStep::Kind::More, std::nullopt};
  }
  if (IsParameterByte(input) || IsIntermediateByte(input)) {
    malformed_ = true;
    return {MouseReportStep::Kind::More, std::nullopt};
  }
  underway_ = false;
  if (!IsFinalByte(input)) return {MouseReportStep::Kind::Cut, std::nullopt};
  const bool wellFormed =
      !malformed_ && digitSeen_ && count_ == kParameters - 1 && (input == 'M' || input == 'm') &&
      std::all_of(values_.begin(), values_.end(), [](int v) { return v <= kLargestParameter; });
  if (!wellFormed) return {MouseReportStep::Kind::Ended, std::nullopt};
  return {MouseReportStep::Kind::Ended, SgrEvent(input == 'M')};
}

MouseReportStep MouseReportReader::FeedX10(int input) {
  // Each byte is a value plus 32; the form has no end byte to wait for and
  // no control character among its bytes.
  if (input < 0x20 || input > 0xFF) {
    underway_ = false;
    return {MouseReportStep::Kind::Cut, std::nullopt};
  }
  values_[static_cast<std::size_t>(count_)] = input;
  if (++count_ < kParameters) return {MouseReportStep::Kind::More, std::nullopt};
  underway_ = false;
  return {MouseReportStep::Kind::Ended, X10Event()};
}

std::optional<MouseEvent> MouseReportReader::PressOf(int button, int row, int col) {
  const bool wasHeld = (held_ & BitOf(button)) != 0;
  held_ |= BitOf(button);
  if (wasHeld) return At(MouseEvent::Action::Move, row, col);
  if (button == 1) return At(MouseEvent::Action::Press, row, col);
  return std::nullopt;
}

// What both forms' low two bits name when they are not 3: a press of the
// first three buttons, or for the wheel's codes one of its two turns.
std::optional<MouseEvent> MouseReportReader::PressOrTurn(int code, bool wheel, int row, int col) {
  using Action = MouseEvent::Action;
  switch (code & 3) {
    case 0:
      return wheel ? At(Action::WheelUp, row, col) : PressOf(1, row, col);
    case 1:
      return wheel ? At(Action::WheelDown, row, col) : PressOf(2, row, col);
    default:
      return PressOf(3, row, col);
  }
}

std::optional<MouseEvent> MouseReportReader::SgrEvent(bool press) {
  const int code = values_[0];
  // Column and row count from 1; a 0 is the first as well.
  const int col = std::max(values_[1], 1);
  const int row = std::max(values_[2], 1);
  using Action = MouseEvent::Action;
  if (press) {
    // The low two bits name the button, 64 the wheel; a move while a button
    // is held (32 added) reads as a press of it, which is a move once held.
    if ((code & 3) == 3) return At(Action::Move, row, col);
    return PressOrTurn(code, (code & 64) != 0, row, col);
  }
  // A release names its button; the wheel's are counted on from 4 and the
  // extra buttons from 8, none of which is ever held.
  int button = 1 + (code & 3);
  if (code >= 132) {
    button = kButtons + 1;
  } else if (code >= 128) {
    button = code - 120;
  } else if (code >= 64) {
    button = code - 60;
  }
  if (button > kButtons || (held_ & BitOf(button)) == 0) return At(Action::Move, row, col);
  held_ &= ~BitOf(button);
  if (button == 1) return At(Action::Release, row, col);
  return std::nullopt;
}

std::optional<MouseEvent> MouseReportReader::X10Event() {
  const int code = values_[0];
  const int col = values_[1] - 32;
  const int row = values_[2] - 32;
  using Action = MouseEvent::Action;
  // 96 and 97 are the wheel's turns; the codes above name buttons beyond
  // the five, whose reports are only moves.
  const bool wheel = (code & 96) == 96;
  const int button = code >= 160 ? code - 152 : code >= 96 ? code - 92 : code & 3;
  if (button > kButtons) return At(Action::Move, row, col);
  if ((code & 3) != 3) return PressOrTurn(code, wheel, row, col);
  // The form's release names no button: every one held is let go, and with
  // none held it is a move.
  if (held_ == 0) return At(Action::Move, row, col);
  const bool left = (held_ & BitOf(1)) != 0;
  held_ = 0;
  if (left) return At(Action::Release, row, col);
  return std::nullopt;
}

}  // namespace popwin::term
