#include "term/mouse_report.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace popwin::term {
namespace {

using Action = MouseEvent::Action;
using Kind = MouseReportStep::Kind;

// An X10 report after its ESC [: M and the button code, column and row, each
// plus 32.
std::string X10(int code, int col, int row) {
  return std::string("M") + static_cast<char>(32 + code) + static_cast<char>(32 + col) +
         static_cast<char>(32 + row);
}

// Feeds a report after its ESC [ ('<' or 'M' first): every byte but the last
// must leave it underway.
MouseReportStep ReadReport(MouseReportReader& reader, const std::string& report) {
  reader.Begin(report[0] == '<' ? MouseReportReader::Form::Sgr : MouseReportReader::Form::X10);
  MouseReportStep step;
  for (std::size_t at = 1; at < report.size(); ++at) {
    step = reader.Feed(static_cast<unsigned char>(report[at]));
    if (at + 1 < report.size()) {
      EXPECT_EQ(step.kind, Kind::More) << "at " << at;
    }
  }
  EXPECT_FALSE(reader.Underway());
  return step;
}

struct Meaning {
  std::string report;
  std::optional<Action> action;
  int row = 0;
  int col = 0;
};

void ExpectMeanings(const std::vector<Meaning>& meanings) {
  MouseReportReader reader;
  for (const Meaning& m : meanings) {
    SCOPED_TRACE(testing::Message() << "report ESC [ " << m.report);
    const MouseReportStep step = ReadReport(reader, m.report);
    EXPECT_EQ(step.kind, Kind::Ended);
    ASSERT_EQ(step.event.has_value(), m.action.has_value());
    if (!step.event) continue;
    EXPECT_EQ(step.event->action, *m.action);
    EXPECT_EQ(step.event->row, m.row);
    EXPECT_EQ(step.event->col, m.col);
  }
}

// Each report means what it meant when the curses library read it, in the
// order given, since what a report says depends on the buttons held.
TEST(MouseReportTest, SgrReportsAreTheLeftButtonTheWheelAndMoves) {
  ExpectMeanings({
      {"<0;12;5M", Action::Press, 5, 12},
      // A move with the left button held, as terminals in button-event mode
      // report it, and the release.
      {"<32;13;6M", Action::Move, 6, 13},
      {"<0;14;7m", Action::Release, 7, 14},
      // A release of a button not held, and a move with none.
      {"<0;1;1m", Action::Move, 1, 1},
      {"<35;20;3M", Action::Move, 3, 20},
      {"<64;30;10M", Action::WheelUp, 10, 30},
      {"<65;30;10M", Action::WheelDown, 10, 30},
      // Shift, Alt and Ctrl change nothing.
      {"<4;3;3M", Action::Press, 3, 3},
      {"<4;3;3m", Action::Release, 3, 3},
      {"<24;2;2M", Action::Press, 2, 2},
      {"<16;2;2m", Action::Release, 2, 2},
      // A second press while held is a move.
      {"<0;1;1M", Action::Press, 1, 1},
      {"<0;1;1M", Action::Move, 1, 1},
      {"<0;1;1m", Action::Release, 1, 1},
      // The other buttons are no business of the left one's; pressed again
      // while held they too read as moves.
      {"<2;5;5M", std::nullopt},
      {"<2;5;5M", Action::Move, 5, 5},
      {"<2;5;5m", std::nullopt},
      {"<1;4;4M", std::nullopt},
      {"<1;4;4m", std::nullopt},
      // Column and row 0 are the first; the largest is 65535.
      {"<0;0;0M", Action::Press, 1, 1},
      {"<0;65535;300m", Action::Release, 300, 65535},
  });
}

TEST(MouseReportTest, X10ReportsAreTheLeftButtonTheWheelAndMoves) {
  ExpectMeanings({
      {X10(0, 12, 5), Action::Press, 5, 12},
      {X10(32, 13, 6), Action::Move, 6, 13},
      // The form's release names no button: whichever are held go.
      {X10(3, 14, 7), Action::Release, 7, 14},
      {X10(3, 1, 1), Action::Move, 1, 1},
      {X10(64, 5, 5), Action::WheelUp, 5, 5},
      {X10(65, 5, 5), Action::WheelDown, 5, 5},
      {X10(16 + 4, 2, 2), Action::Press, 2, 2},
      {X10(2, 2, 2), std::nullopt},
      {X10(3, 2, 2), Action::Release, 2, 2},
      {X10(2, 2, 2), std::nullopt},
      {X10(3, 2, 2), std::nullopt},
      // Values above 95 are bytes above 127; buttons beyond the wheel's
      // report only where the mouse is.
      {X10(0, 200, 100), Action::Press, 100, 200},
      {X10(3, 223, 223), Action::Release, 223, 223},
      {X10(66, 7, 7), Action::Move, 7, 7},
      {X10(128, 7, 7), Action::Move, 7, 7},
  });
}

// However long, an SGR report that is not one of the three parameters a
// terminal sends is read to its final byte and dropped whole, and the next
// report is read as ever.
TEST(MouseReportTest, AMalformedReportIsDroppedWholeWhateverItsLength) {
  std::string forty = "<0";
  for (int parameter = 1; parameter < 40; ++parameter) forty += ";1";
  const std::vector<std::string> malformed = {
      forty + "M",
      "<0;1;1;1M",
      "<0;1M",
      "<0M",
      "<M",
      "<0;;1M",
      "<;1;1M",
      "<0;1;M",
      "<0;65536;1M",
      "<0;" + std::string(100000, '9') + ";1M",
      "<" + std::string(100000, ';') + "m",
      "<0:1;1;1M",
      "<0;1;1?M",
      "<0;1;1 M",
      "<0;1;1A",
      "<0;1;1~",
  };
  for (const std::string& report : malformed) {
    SCOPED_TRACE(testing::Message() << "report ESC [ " << report.substr(0, 40));
    MouseReportReader reader;
    const MouseReportStep step = ReadReport(reader, report);
    EXPECT_EQ(step.kind, Kind::Ended);
    EXPECT_FALSE(step.event.has_value());
    const MouseReportStep next = ReadReport(reader, "<0;2;3M");
    ASSERT_TRUE(next.event.has_value());
    EXPECT_EQ(next.event->action, Action::Press);
  }
}

// A control character, DEL, a byte that is no ASCII in the SGR form or a
// key is no part of a report: the report is dropped and the input is left
// to be read as what it is.
TEST(MouseReportTest, InputThatIsNoPartOfAReportCutsIt) {
  struct Case {
    std::string begun;
    int input;
  };
  for (const Case& c :
       {Case{"<", 0x1B}, Case{"<0;1", 0x03}, Case{"<0;1;1", 0x7F}, Case{"<0;1", 0xC3},
        Case{"<0", KEY_UP}, Case{"M", 0x1B}, Case{"M  ", 0x0D}, Case{"M ", KEY_RESIZE}}) {
    SCOPED_TRACE(testing::Message() << "report ESC [ " << c.begun << " then " << c.input);
    MouseReportReader reader;
    reader.Begin(c.begun[0] == '<' ? MouseReportReader::Form::Sgr : MouseReportReader::Form::X10);
    for (std::size_t at = 1; at < c.begun.size(); ++at) {
      ASSERT_EQ(reader.Feed(static_cast<unsigned char>(c.begun[at])).kind, Kind::More);
    }
    const MouseReportStep step = reader.Feed(c.input);
    EXPECT_EQ(step.kind, Kind::Cut);
    EXPECT_FALSE(step.event.has_value());
    EXPECT_FALSE(reader.Underway());
  }
}

}  // namespace
}  // namespace popwin::term
