#include "term/mouse.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>

namespace popwin::term {
namespace {

using Action = MouseEvent::Action;

TEST(MouseTest, TheLeftButtonsEventsBecomePressMoveAndReleaseAtOneBasedCells) {
  struct Case {
    unsigned long buttonState;
    std::optional<Action> action;
  };
  const Case cases[] = {
      {BUTTON1_PRESSED, Action::Press},
      {BUTTON1_RELEASED, Action::Release},
      {REPORT_MOUSE_POSITION, Action::Move},
      // What the button did wins over the position bit beside it.
      {BUTTON1_PRESSED | REPORT_MOUSE_POSITION, Action::Press},
      {BUTTON1_RELEASED | REPORT_MOUSE_POSITION, Action::Release},
      // The wheel's turns are the presses of buttons 4 and 5.
      {BUTTON4_PRESSED, Action::WheelUp},
      {BUTTON5_PRESSED, Action::WheelDown},
      // A click is never asked for; the other buttons are no business of the
      // left one.
      {BUTTON1_CLICKED, std::nullopt},
      {BUTTON3_PRESSED, std::nullopt},
      {0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.buttonState);
    const std::optional<MouseEvent> event = MouseEventOf(c.buttonState, 4, 11);
    ASSERT_EQ(event.has_value(), c.action.has_value());
    if (!event) continue;
    EXPECT_EQ(event->action, *c.action);
    EXPECT_EQ(event->row, 5);
    EXPECT_EQ(event->col, 12);
  }
}

TEST(MouseTest, WithoutALiveTerminalThereIsNoEventAndNothingToGiveBack) {
  StartMouse();
  EXPECT_FALSE(TakeMouseEvent().has_value());
  EXPECT_FALSE(KeyOfMouse().has_value());
  EXPECT_EQ(MouseRestoreBytes(), "");
  // No PC key has the word, and the console takes it for a character it
  // ignores.
  const emu::Key key = emu::Key::Pressed(kMouseKeyWord);
  EXPECT_EQ(key.kind, emu::Key::Kind::Character);
  EXPECT_EQ(key.code, 0);
}

}  // namespace
}  // namespace popwin::term
