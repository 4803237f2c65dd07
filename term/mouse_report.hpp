// The mouse's reports as a terminal sends them among the keys, decoded a byte
// at a time: xterm's SGR form, ESC [ < button ; column ; row and M for a
// press or m for a release, and the older X10 form, ESC [ M and three bytes
// that are each a value plus 32. No curses here: the front-end feeds the
// bytes after the introducer (ESC [ < or ESC [ M) as they come.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace popwin::term {

// What the left button or the wheel did, at a cell of the terminal counted from 1, 1 at
// its top-left corner (where the emulated screen's row 1, column 1 is).
struct MouseEvent {
  enum class Action : std::uint8_t { Press, Move, Release, WheelUp, WheelDown };
  Action action = Action::Press;
  int row = 0;
  int col = 0;
};

// What one input did to the report being read.
struct MouseReportStep {
  enum class Kind : std::uint8_t {
    // The report goes on.
    More,
    // The input ended the report, well-formed or not: `event` is what it
    // meant for the left button or the wheel, if anything. A malformed one
    // is dropped whole here, with no event.
    Ended,
    // The input cannot be part of a report (a control character, DEL, a byte
    // above 126 in the SGR form, a key): the report is dropped and the input
    // is input of its own, to be read again as such.
    Cut,
  };
  Kind kind = Kind::More;
  std::optional<MouseEvent> event;
};

// One report at a time, and which buttons are held, since a report says
// what a button did only together with the ones before it: a press of the
// left button while it is held is a move, a release of one not held too.
// Well-formed reports mean what the curses library made of them, so the
// desk sees the same events; an SGR report is well-formed with exactly three
// parameters of 0 to 65535, each with a digit, and M or m as its final byte.
// Any other control sequence that starts as one is read to its final byte
// and dropped, however long it is, without storing more than three values.
class MouseReportReader {
 public:
  enum class Form : std::uint8_t { Sgr, X10 };

  // Starts a report of `form`, whose introducer was just read; one
  // underway is dropped.
  void Begin(Form form);

  // Whether a report was begun and has not ended: its next bytes are still
  // to come.
  [[nodiscard]] bool Underway() const { return underway_; }

  // The next input of the report underway: a byte (0 to 255) or a key code
  // above them. Without a report underway, Cut.
  [[nodiscard]] MouseReportStep Feed(int input);

  // Forgets the report underway and the buttons held, as a new run starts.
  void Reset();

 private:
  static constexpr int kParameters = 3;
  static constexpr int kLargestParameter = 65535;

  MouseReportStep FeedSgr(int input);
  MouseReportStep FeedX10(int input);
  std::optional<MouseEvent> SgrEvent(bool press);
  std::optional<MouseEvent> X10Event();
  // A press of button 1 to 3 as the reports' decoding has it: a move when
  // the button is held already.
  std::optional<MouseEvent> PressOf(int button, int row, int col);
  std::optional<MouseEvent> PressOrTurn(int code, bool wheel, int row, int col);

  bool underway_ = false;
  Form form_ = Form::Sgr;
  // The SGR form's parameters, or the X10 form's three bytes.
  std::array<int, kParameters> values_{};
  // How many parameters were begun; in the X10 form, how many bytes came.
  int count_ = 0;
  bool digitSeen_ = false;
  bool malformed_ = false;
  // Bit n for button n (1 to 5) held.
  unsigned held_ = 0;
};

}  // namespace popwin::term
