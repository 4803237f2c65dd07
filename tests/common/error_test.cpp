/*
 * Checks how a run error is worded and which handler receives it. The handler is state shared by
 * the whole program, so a test that installs one must put the default back, by hand or through a
 * scope object, before the next test runs. The death test relies on this, since it needs the
 * default handler in place.
 */
#include "popwin/common/error.hpp"

#include <gtest/gtest.h>

#include <string>

#include "popwin/common/checked.hpp"

namespace popwin {
namespace {

TEST(ErrorTest, ReportNamesCodeMeaningAndPlace) {
  struct Report {
    ErrorCode code;
    const char* text;
  };
  const Place place{"window/open.cpp", 42, "OpenWindow"};
  for (const Report& c : {
           Report{ErrorCode::IllegalFunctionCall,
                  "runtime error 5 (Illegal function call) at window/open.cpp:42 in OpenWindow"},
           Report{ErrorCode::Overflow,
                  "runtime error 6 (Overflow) at window/open.cpp:42 in OpenWindow"},
           Report{ErrorCode::SubscriptOutOfRange,
                  "runtime error 9 (Subscript out of range) at window/open.cpp:42 in OpenWindow"},
       }) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(DescribeRunError(c.code, place), c.text);
  }
}

TEST(ErrorTest, ReportNamesTheFileBelowTheSourceTree) {
  // Line and function come from the recorded place, but the path is spelled out below, so the test
  // fails if the report shows an absolute path or the bare file name.
  const Place here = Place::Here();
  EXPECT_EQ(DescribeRunError(ErrorCode::Overflow, here),
            "runtime error 6 (Overflow) at tests/common/error_test.cpp:" +
                std::to_string(here.line) + " in " + here.function);
}

// Counts the errors it is handed in its context, then throws.
void CountAndThrow(void* context, ErrorCode code, const Place& at) {
  ++*static_cast<int*>(context);
  throw RunErrorThrown{code, at};
}

TEST(ErrorTest, AHandlerWithItsContextReplacesTheDefaultUntilRestored) {
  int handled = 0;
  const RunErrorHandler counting{CountAndThrow, &handled};
  // SetRunErrorHandler returns the handler it replaces; an empty RunErrorHandler stands for the
  // default.
  EXPECT_EQ(SetRunErrorHandler(counting), RunErrorHandler{});
  try {
    RunError(ErrorCode::IllegalFunctionCall);
    // Reached only if RunError comes back to its caller, which it must not do even with a custom
    // handler.
    ADD_FAILURE() << "RunError returned";
  } catch (const RunErrorThrown& error) {
    EXPECT_EQ(error.code, ErrorCode::IllegalFunctionCall);
  }
  EXPECT_EQ(handled, 1);
  {
    const ScopedThrowingRunErrors throwing;
    EXPECT_THROW(RunError(ErrorCode::Overflow), RunErrorThrown);
  }
  // Still 1, because the inner scope's handler took the overflow. The next line shows that the
  // scope put the counting handler back, and restores the default.
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(SetRunErrorHandler({}), counting);
}

// A scope left by an exception, as a program that throws leaves a run,
// puts back the handler it found.
TEST(ErrorTest, AScopedHandlerLeftByAnExceptionPutsBackTheOneBefore) {
  int handled = 0;
  struct Left {};
  try {
    const ScopedRunErrorHandler counting({CountAndThrow, &handled});
    throw Left{};
  } catch (const Left&) {
  }
  EXPECT_EQ(CurrentRunErrorHandler(), RunErrorHandler{});
}

TEST(ErrorDeathTest, DefaultHandlerReportsOnStandardErrorAndExitsWithTheCode) {
  const int line = __LINE__ + 1;
  const auto overflow = [] { (void)Add16(32767, 1); };
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
  // pattern is a regular expression, hence the escaped brackets and dots.
  EXPECT_EXIT(
      overflow(), ::testing::ExitedWithCode(6),
      "runtime error 6 \\(Overflow\\) at tests/common/error_test\\.cpp:" + std::to_string(line));
}

}  // namespace
}  // namespace popwin
