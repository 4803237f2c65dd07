/*
 * Indexes CheckedArray at its bounds and just past them, checking the stored values and the error
 * that a bad index raises. The fixture's throwing_ member turns a run error into a RunErrorThrown
 * exception, which ExpectRunError catches and returns for its code and place to be compared.
 */
#include "popwin/common/checked_array.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using testing::ExpectRunError;

class CheckedArrayTest : public ::testing::Test {
 protected:
  CheckedArray<std::int16_t, 0, 30> levels;

 private:
  ScopedThrowingRunErrors throwing_;
};

TEST_F(CheckedArrayTest, BothBoundsAreUsable) {
  levels[0] = 5;
  levels[30] = 7;
  const auto& readOnly = levels;
  EXPECT_EQ(readOnly[0], 5);
  EXPECT_EQ(readOnly[30], 7);
  EXPECT_EQ(levels.All().size(), 31u);
}

TEST_F(CheckedArrayTest, AnIndexOutsideStopsWithCode9AtTheIndexingLine) {
  const auto& readOnly = levels;
  struct Outside {
    int index;
    bool viaConst;
  };
  for (const Outside c :
       {Outside{-1, false}, Outside{31, false}, Outside{-32768, true}, Outside{31, true}}) {
    SCOPED_TRACE(::testing::Message() << "index " << c.index << (c.viaConst ? " const" : ""));
    // The lambda must stay on the line right after this one, because the error has to name the
    // line of the index expression.
    const int indexLine = __LINE__ + 1;
    const auto index = [&] { (void)(c.viaConst ? readOnly[c.index] : levels[c.index]); };
    const RunErrorThrown error = ExpectRunError(index);
    EXPECT_EQ(error.code, ErrorCode::SubscriptOutOfRange);
    EXPECT_EQ(error.at.line, indexLine);
    EXPECT_TRUE(std::string(error.at.file).ends_with("checked_array_test.cpp")) << error.at.file;
  }
}

TEST_F(CheckedArrayTest, FromRunsToTheEndAndChecksOnlyItsFirstIndex) {
  CheckedArray<std::uint16_t, 0, 8000> save;
  EXPECT_EQ(save.From(0).size(), 8001u);
  EXPECT_EQ(save.From(8000).size(), 1u);
  // Element 3 of the view from 7990 is element 7990 + 3 = 7993 of the array, so the view writes
  // through to the array's own storage.
  save.From(7990)[3] = 0x1234;
  EXPECT_EQ(save[7993], 0x1234);
  EXPECT_EQ(ExpectRunError([&] { (void)save.From(8001); }).code, ErrorCode::SubscriptOutOfRange);
}

}  // namespace
}  // namespace popwin
