// The command line of popwin-script, run as a program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Finished {
  int status = -1;
  std::string output;
  std::string errors;
};

// Named after the test too: ctest runs the tests of this file side by side.
std::string TempPath(const std::string& name) {
  return testing::TempDir() + "popwin-script-" +
         testing::UnitTest::GetInstance()->current_test_info()->name() + '-' + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the program through the shell with these arguments (already quoted
// where needed) and standard input from `input`; `before` is shell text run
// first in the same shell (a limit, a trap), `as` a command the program runs
// under (setpriv).
Finished RunProgram(const std::string& arguments, const std::string& input = "",
                    const std::string& before = "", const std::string& as = "") {
  const std::string inputPath = TempPath("stdin");
  const std::string errorPath = TempPath("stderr");
  WriteAll(inputPath, input);
  const std::string command = before + as + std::string(POPWIN_SCRIPT_PROGRAM) + ' ' + arguments +
                              " <" + inputPath + " 2>" + errorPath;
  Finished finished;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return finished;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    finished.output.append(buffer, n);
  }
  const int wait = pclose(pipe);
  finished.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  finished.errors = ReadAll(errorPath);
  return finished;
}

TEST(Program, HelpAndUsageErrors) {
  const Finished help = RunProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(
      help.output.rfind(
          "usage: popwin-script [--svg FILE] [--html FILE] [--live [--pace PACE]] [SCRIPT]\n", 0),
      0u);
  const Finished version = RunProgram("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "popwin-script " POPWIN_VERSION "\n");
  for (const char* arguments : {"--bogus", "--svg", "a.pws b.pws", "--pace cga a.pws", "--live",
                                "--live -", "--live --pace fast a.pws", "--live --pace"}) {
    SCOPED_TRACE(arguments);
    const Finished wrong = RunProgram(arguments);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.output, "");
    EXPECT_EQ(wrong.errors.rfind("popwin-script: ", 0), 0u) << wrong.errors;
  }
}

// Standard input and output are files here, as in any run without a
// terminal.
TEST(Program, LiveWithoutATerminalIsRefusedBeforeTheScriptRuns) {
  const std::string script = TempPath("live.pws");
  WriteAll(script, "echo \"ran\"\n");
  for (const char* pace : {"", " --pace=mono"}) {
    SCOPED_TRACE(pace);
    const Finished live = RunProgram("--live" + std::string(pace) + ' ' + script);
    EXPECT_EQ(live.status, 2);
    EXPECT_EQ(live.output, "");
    EXPECT_EQ(live.errors, "popwin-script: --live needs a terminal on standard input and output\n");
  }
}

TEST(Program, ReadsTheScriptFromAFileOrStandardInput) {
  const std::string script = TempPath("echo.pws");
  WriteAll(script, "echo \"from the file\"\n");
  EXPECT_EQ(RunProgram(script).output, "from the file\n");
  EXPECT_EQ(RunProgram("", "echo \"from stdin\"\n").output, "from stdin\n");
  EXPECT_EQ(RunProgram("-", "echo \"from stdin\"\n").output, "from stdin\n");
  const Finished missing = RunProgram(TempPath("no-such-script.pws"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find("cannot read"), std::string::npos);
}

TEST(Program, StatusAndMessagesOfTheEndings) {
  const Finished scriptError = RunProgram("", "echo \"a\"\nnope\n");
  EXPECT_EQ(scriptError.status, 2);
  EXPECT_EQ(scriptError.output, "a\n");
  EXPECT_EQ(scriptError.errors, "popwin-script: line 2: unknown command nope\n");
  const Finished runtimeError = RunProgram("", "echo \"a\"\nConsoleCursor 1 81\n");
  EXPECT_EQ(runtimeError.status, 5);
  EXPECT_EQ(runtimeError.output, "a\n");
  EXPECT_EQ(runtimeError.errors.rfind("popwin-script: line 2: runtime error 5 (", 0), 0u);
}

TEST(Program, WritesThePicturesAlsoAfterARuntimeError) {
  const std::string svg = TempPath("after-error.svg");
  const std::string html = TempPath("after-error.html");
  std::remove(svg.c_str());
  std::remove(html.c_str());
  const Finished run = RunProgram("--svg " + svg + " --html=" + html,
                                  "PutText 1 1 \"kept\" 0x1e\nOpenWindow 1 1 0 1 7 1 0 0\n");
  EXPECT_EQ(run.status, 5);
  EXPECT_NE(ReadAll(svg).find(">kept</text>"), std::string::npos);
  EXPECT_NE(ReadAll(html).find(">kept</text>"), std::string::npos);
  const Finished unwritable = RunProgram("--svg " + TempPath("no-such-folder/x.svg"), "");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.errors.find("cannot write"), std::string::npos);
}

// A file the user cannot read, when the tests run as root: the program runs
// as nobody, for whom the permission holds.
std::string AsAnotherUserWhenRoot() {
  if (geteuid() != 0) return "";
  return access("/usr/bin/setpriv", X_OK) == 0
             ? "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups "
             : "unavailable";
}

TEST(Program, AScriptThatCannotBeReadIsOneLineAndStatus1) {
  const std::string folder = TempPath("folder");
  mkdir(folder.c_str(), 0755);
  const std::string locked = TempPath("locked.pws");
  WriteAll(locked, "echo \"never\"\n");
  chmod(locked.c_str(), 0);
  struct Case {
    std::string path;
    std::string as;
    const char* reason;
  };
  std::vector<Case> cases = {Case{folder, "", "Is a directory"},
                             Case{TempPath("missing.pws"), "", "No such file or directory"},
                             // A device whose read fails: page 0 is never mapped.
                             Case{"/proc/self/mem", "", "Input/output error"}};
  if (const std::string as = AsAnotherUserWhenRoot(); as != "unavailable") {
    cases.push_back(Case{locked, as, "Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Finished run = RunProgram(c.path, "", "", c.as);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "popwin-script: cannot read " + c.path + ": " + c.reason + '\n');
  }
}

// As `popwin-script <(make-script)` gives it: read to its end.
TEST(Program, AFifoIsReadToItsEnd) {
  const std::string fifo = TempPath("fifo");
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const Finished run = RunProgram(fifo, "", "(printf 'echo \"through\"\\n' >" + fifo + " &); ");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "through\n");
  std::remove(fifo.c_str());
}

// A picture whose write fails half way (a file size limit stands for a full
// disk, and holds for root too) leaves the old one and no temporary beside it.
TEST(Program, AFailedPictureLeavesTheOldOne) {
  const std::string folder = TempPath("pictures");
  mkdir(folder.c_str(), 0755);
  const std::string svg = folder + "/screen.svg";
  WriteAll(svg, "the old picture\n");
  // Rows of text make the picture larger than the limit; the message is not.
  std::string rows;
  for (int row = 1; row <= 25; ++row) {
    rows += "PutText " + std::to_string(row) + " 1 \"new picture \"*6 0x1e\n";
  }
  const Finished run = RunProgram("--svg " + svg, rows, "trap '' XFSZ; ulimit -f 1; ");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "popwin-script: cannot write " + svg + ": File too large\n");
  EXPECT_EQ(ReadAll(svg), "the old picture\n");
  const Finished listed = RunProgram("", "", "ls " + folder + "; exit; ");
  EXPECT_EQ(listed.output, "screen.svg\n");
  // Without the limit, it is replaced whole.
  EXPECT_EQ(RunProgram("--svg " + svg, "PutText 1 1 \"new\" 0x1e\n").status, 0);
  EXPECT_NE(ReadAll(svg).find(">new</text>"), std::string::npos);
}

}  // namespace
