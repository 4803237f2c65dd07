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

struct ProgramThrew {};

void ReadOneLineThenThrow() {
  std::string line;
  (void)ConsoleReadLine(line);
  throw ProgramThrew{};
}

// Reads nothing: RunProgram types whatever standard input the tests have.
void ThrowAtOnce() { throw ProgramThrew{}; }

// Both runs install a key source and a runtime-error handler for the
// program; one that throws must leave neither behind (nor a clock on the
// status port), so the next run starts as fresh as the first.
TEST_F(RunHeadlessTest, AProgramThatThrowsLeavesTheNextRunFresh) {
  const RunErrorHandler before = CurrentRunErrorHandler();
  for (const bool throughRunProgram : {false, true}) {
    SCOPED_TRACE(throughRunProgram ? "RunProgram" : "RunHeadless");
    testing::TempFile input("typed\n");
    testing::TempFile output;
    if (throughRunProgram) {
      // Standard output is no terminal under the test runner: headless.
      EXPECT_THROW(static_cast<void>(RunProgram(ThrowAtOnce)), ProgramThrew);
    } else {
      EXPECT_THROW(static_cast<void>(RunHeadless(ReadOneLineThenThrow, input.Fd(), output.File())),
                   ProgramThrew);
    }
    EXPECT_EQ(CurrentRunErrorHandler(), before);
    EXPECT_EQ(machine_.GetKeySource().next, nullptr);
    EXPECT_EQ(machine_.GetStatusPortSource(), nullptr);
    std::string line = "unread";
    EXPECT_EQ(ConsoleReadLine(line), LineEnd::EndOfInput) << "a key source was left behind";
    testing::TempFile next("one\ntwo\n");
    testing::TempFile shown;
    EXPECT_EQ(RunHeadless(BracketLines, next.Fd(), shown.File()), 0);
    EXPECT_NE(shown.Contents().find("[two]"), std::string::npos);
  }
}

}  // namespace
}  // namespace popwin::term
