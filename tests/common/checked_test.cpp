/*
 * Checks the 16-bit helpers on both sides of their limits: results that just fit must be exact,
 * and those one step further must stop with the right error code. The failing calls sit in a table
 * and run one by one through ExpectRunError, which relies on the fixture turning run errors into
 * exceptions.
 */
#include "popwin/common/checked.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "popwin/common/error.hpp"
#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using testing::ExpectRunError;

class CheckedTest : public ::testing::Test {
 private:
  ScopedThrowingRunErrors throwing_;
};

TEST_F(CheckedTest, ResultsUpToTheLimitsAreExact) {
  EXPECT_EQ(Add16(32766, 1), 32767);
  EXPECT_EQ(Add16(-32767, -1), -32768);
  EXPECT_EQ(Sub16(-32767, 1), -32768);
  EXPECT_EQ(Sub16(0, 32767), -32767);
  // 181 is the largest number whose square fits: 182 * 182 is 33124, above 32767.
  EXPECT_EQ(Mul16(181, 181), 32761);
  EXPECT_EQ(Mul16(-1, 32767), -32767);
  // The product may reach -32768 but not +32768, which is why 256 * 128 appears among the failures
  // below.
  EXPECT_EQ(Mul16(-256, 128), -32768);
  EXPECT_EQ(Narrow16(-32768), -32768);
  // Division truncates toward zero, so -3.5 becomes -3 and not -4.
  EXPECT_EQ(Div16(-7, 2), -3);
  EXPECT_EQ(Length16(std::string(32767, 'x')), 32767);
  EXPECT_EQ(LowByte(-1), 0xFF);
  EXPECT_EQ(LowByte(0x1B0), 0xB0);
}

// Each row's call sits on the line recorded beside it, so the place the error
// names must be exactly that line of this file.
struct Failing {
  const char* name;
  // A std::function rather than a plain function pointer, because the Length16 row captures
  // longText.
  std::function<void()> call;
  int line;
  ErrorCode code;
};

TEST_F(CheckedTest, FailuresStopWithTheCodeAtTheCallersLine) {
  // One character more than a 16-bit length can hold. The table's lambda captures it by reference,
  // so it must outlive cases.
  const std::string longText(32768, 'x');
  const Failing cases[] = {
      {"Add16 up", [] { (void)Add16(32767, 1); }, __LINE__, ErrorCode::Overflow},
      {"Add16 down", [] { (void)Add16(-32768, -1); }, __LINE__, ErrorCode::Overflow},
      {"Sub16 down", [] { (void)Sub16(-32768, 1); }, __LINE__, ErrorCode::Overflow},
      {"Sub16 of minimum", [] { (void)Sub16(0, -32768); }, __LINE__, ErrorCode::Overflow},
      {"Mul16", [] { (void)Mul16(256, 128); }, __LINE__, ErrorCode::Overflow},
      {"Mul16 sign", [] { (void)Mul16(-1, -32768); }, __LINE__, ErrorCode::Overflow},
      {"Narrow16 up", [] { (void)Narrow16(32768); }, __LINE__, ErrorCode::Overflow},
      {"Narrow16 down", [] { (void)Narrow16(-32769); }, __LINE__, ErrorCode::Overflow},
      {"Div16 of minimum", [] { (void)Div16(-32768, -1); }, __LINE__, ErrorCode::Overflow},
      {"Div16 by zero", [] { (void)Div16(1, 0); }, __LINE__, ErrorCode::IllegalFunctionCall},
      {"Length16", [&] { (void)Length16(longText); }, __LINE__, ErrorCode::Overflow},
  };
  for (const Failing& c : cases) {
    SCOPED_TRACE(c.name);
    const RunErrorThrown error = ExpectRunError(c.call);
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.at.line, c.line);
    EXPECT_TRUE(std::string(error.at.file).ends_with("checked_test.cpp")) << error.at.file;
  }
}

}  // namespace
}  // namespace popwin
