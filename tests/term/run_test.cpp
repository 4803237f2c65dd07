#include "popwin/term/run.hpp"

#include <gtest/gtest.h>

#include <string>

#include "popwin/common/error.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/dump.hpp"
#include "tests/e2e/temp_file.hpp"
#include "tests/support/fixture.hpp"

namespace popwin::term {
namespace {

class RunHeadlessTest : public testing::FreshScreen {};

// Echoes each line it reads in brackets on the row below, until the input
// ends.
void BracketLines() {
  ConsoleClear();
  std::string line;
  while (ConsoleReadLine(line) == LineEnd::Enter) {
    ConsolePrint("[" + line + "]");
    ConsoleNewLine();
  }
}

TEST_F(RunHeadlessTest, TypesTheInputThenWritesTheScreenAsText) {
  testing::TempFile input("one\r\ntwo\x7fo\nthree");
  testing::TempFile output;
  EXPECT_EQ(RunHeadless(BracketLines, input.Fd(), output.File()), 0);
  const std::string written = output.Contents();
  EXPECT_EQ(written, DumpTextRows());
  EXPECT_EQ(written.substr(0, 3 * 81), "one" + std::string(77, ' ') + "\n[one]" +
                                           std::string(75, ' ') + "\ntwo" + std::string(77, ' ') +
                                           "\n");
  EXPECT_NE(written.find("[three]"), std::string::npos);
  EXPECT_EQ(written.find('\x1b'), std::string::npos);
}

void PrintThenOverflow() {
  ConsoleClear();
  ConsolePrint("before the error");
  RunError(ErrorCode::Overflow);
}

TEST_F(RunHeadlessTest, RuntimeErrorLeavesTheScreenThenReportsAndExitsWithItsCode) {
  testing::TempFile input;
  testing::TempFile output;
  EXPECT_EXIT(static_cast<void>(RunHeadless(PrintThenOverflow, input.Fd(), output.File())),
              ::testing::ExitedWithCode(6), "runtime error 6 \\(Overflow\\)");
  EXPECT_EQ(output.Contents().substr(0, 16), "before the error");
}

}  // namespace
}  // namespace popwin::term
