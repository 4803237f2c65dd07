// What the page is handed to draw a frame, built natively: the page itself
// runs in the browser tests.
#include "web/view.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "popwin/window/session.hpp"
#include "tools/script/interpreter.hpp"

namespace popwin::web {
namespace {

// The console's 1-based cursor becomes the page's 0-based one, after a
// playground script as the page runs it.
TEST(ViewTest, TheCursorIsCountedFromZero) {
  const auto library = std::make_unique<Session>();
  ASSERT_EQ(script::RunScript("ConsoleCursor 3 10\n", *library).status, 0);
  const auto view = std::make_unique<ScreenView>();
  FillView(library->display, *view);
  EXPECT_EQ(view->cursorRow, 2u);
  EXPECT_EQ(view->cursorCol, 9u);
  EXPECT_EQ(view->columns, 80u);
  EXPECT_EQ(view->rows, 25u);
}

}  // namespace
}  // namespace popwin::web
