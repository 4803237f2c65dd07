#include "screen/text.hpp"

#include <gtest/gtest.h>

#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using TextTest = testing::FreshScreen;

TEST_F(TextTest, WritesCharactersAndLowAttributeByte) {
  PutText(3, 5, "ab", 0x170);
  EXPECT_EQ(Cell(3, 5), 0x7061);
  EXPECT_EQ(Cell(3, 6), 0x7062);
}

}  // namespace
}  // namespace popwin
