// The programs against what lies around the screen: standard input that
// cannot be read, standard output on a full disk, and input bytes that would
// drive a terminal if a message copied them. Each fault gives one line on
// standard error and a non-zero status, and no message carries a control
// byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/process.hpp"
#include "tests/reliability/demo_runs.hpp"

namespace popwin::testing {
namespace {

constexpr const char* kScriptPath = POPWIN_SCRIPT_PATH;
constexpr const char* kDeskPath = POPWIN_DESK_PATH;

// `program` with `arguments`, its standard streams as `redirections` (shell
// syntax) make them; the arguments reach it as they are, never through the
// shell's parsing.
Finished RunRedirected(const std::string& program, const std::string& redirections,
                       const std::vector<std::string>& arguments = {},
                       const std::string& input = "") {
  std::vector<std::string> argv = {"sh", "-c", "exec \"$0\" \"$@\" " + redirections, program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunToEnd(argv, input);
}

// What a terminal would take as a control: any byte below 0x20 but the line
// ends, DEL, and every byte from 0x80 (an 8-bit CSI or OSC among them).
::testing::AssertionResult NothingRaw(const std::string& errors) {
  for (std::size_t at = 0; at < errors.size(); ++at) {
    const auto byte = static_cast<unsigned char>(errors[at]);
    if ((byte < 0x20 && byte != '\n') || byte >= 0x7F) {
      return ::testing::AssertionFailure()
             << "raw byte " << static_cast<int>(byte) << " at " << at << " of " << errors;
    }
  }
  return ::testing::AssertionSuccess();
}

struct Program {
  const char* name;
  const char* path;
  std::string input;  // what it reads on standard input for a whole run
};

std::vector<Program> EveryProgram() {
  return {Program{"popwin-script", kScriptPath, "echo \"a line\"\n"},
          Program{"popwin-demo", kDemoPath, "hello\nEND\n"},
          Program{"popwin-desk", kDeskPath, "\t\n"}};
}

TEST(OutsideFaults, AFullDiskIsAnErrorForEveryProgram) {
  for (const Program& program : EveryProgram()) {
    SCOPED_TRACE(program.name);
    const std::string prefix =
        program.name == std::string("popwin-script") ? "popwin-script: " : "popwin: ";
    const Finished run = RunRedirected(program.path, ">/dev/full", {}, program.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, prefix + "write error: No space left on device\n");
  }
  const Finished help = RunRedirected(kScriptPath, ">/dev/full", {"--help"});
  EXPECT_EQ(help.status, 1);
  EXPECT_EQ(help.err, "popwin-script: write error: No space left on device\n");
  // A picture on the full disk, the script's own output going through.
  const Finished picture = RunToEnd({kScriptPath, "--svg", "/dev/full"}, "echo \"shown\"\n");
  EXPECT_EQ(picture.status, 1);
  EXPECT_EQ(picture.out, "shown\n");
  EXPECT_EQ(picture.err, "popwin-script: cannot write /dev/full: No space left on device\n");
}

// A pipe whose reader is gone, with SIGPIPE ignored as a shell or a service
// manager may leave it: the write fails with EPIPE and is said.
TEST(OutsideFaults, AGoneReaderIsAnErrorWhenSigpipeIsIgnored) {
  for (const Program& program : EveryProgram()) {
    SCOPED_TRACE(program.name);
    const Finished run = RunWithClosedOutput(program.path, program.input, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.ends_with("write error: Broken pipe\n")) << run.err;
  }
}

TEST(OutsideFaults, UnreadableStandardInputIsOneLineAndStatus1) {
  for (const Program& program : EveryProgram()) {
    SCOPED_TRACE(program.name);
    const Finished run = RunRedirected(program.path, "</ >/dev/null");
    EXPECT_EQ(run.status, 1);
    const std::string said = program.name == std::string("popwin-script")
                                 ? "popwin-script: cannot read standard input: Is a directory\n"
                                 : "popwin: read error: Is a directory\n";
    EXPECT_EQ(run.err, said);
  }
}

// Bytes a terminal acts on, each put where a message quotes what it was
// given: on the command line, in the environment and in a script.
TEST(OutsideFaults, NoMessageCarriesARawControlByte) {
  struct Hostile {
    const char* name;
    std::string bytes;
  };
  const std::vector<Hostile> hostile = {{"ESC", "\x1b"},
                                        {"BEL", "\x07"},
                                        {"CSI", "\x1b[2J\x1b[31m"},
                                        {"8-bit CSI",
                                         "\x9b"
                                         "2J"},
                                        {"OSC title", "\x1b]0;owned\x07"},
                                        {"OSC clipboard", "\x1b]52;c;b3duZWQ=\x1b\\"},
                                        {"DEL", "\x7f"},
                                        {"high bytes", "\xff\xc3\xa9\x80"},
                                        {"line ends and tab", "a\rb\nc\td\b"},
                                        {"NUL", std::string("a\0b", 3)}};
  for (const Hostile& h : hostile) {
    SCOPED_TRACE(h.name);
    const bool inArguments = h.bytes.find('\0') == std::string::npos;
    std::vector<Finished> runs;
    for (const std::string& script :
         {"Bogus" + h.bytes + "\n", "PutText 1" + h.bytes + " 1 \"x\" 7\n",
          "ConsolePrint \"x\"*1" + h.bytes + "\n", "ConsolePrint \"\\" + h.bytes + "\"\n",
          "keys \"{" + h.bytes + "}\"\n"}) {
      // A line end in the bytes ends the script's line there; the rest is a
      // line of its own, with a message of its own.
      runs.push_back(RunToEnd({kScriptPath}, script));
    }
    if (inArguments) {
      runs.push_back(RunToEnd({kScriptPath, "--" + h.bytes}));
      runs.push_back(RunToEnd({kScriptPath, "--live", "--pace", h.bytes, "x.pws"}));
      runs.push_back(RunToEnd({kScriptPath, "/nonexistent/" + h.bytes}));
      runs.push_back(RunToEnd({kScriptPath, "--svg", "/nonexistent/" + h.bytes}));
      for (const char* path : {kDemoPath, kDeskPath}) {
        runs.push_back(RunToEnd({path, h.bytes}));
        runs.push_back(RunToEnd({path}, "", {"POPWIN_PACE=" + h.bytes}));
      }
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "run " << k << ": " << runs[k].err);
      EXPECT_NE(runs[k].status, 0);
      EXPECT_FALSE(runs[k].err.empty());
      EXPECT_TRUE(NothingRaw(runs[k].err));
    }
  }
}

}  // namespace
}  // namespace popwin::testing
