// POPSCRPT on a PC: what every example and golden script printed in DOSBox,
// and its errorlevel (run_scripts.sh, one session for all of them), against
// popwin-script's interpreter running the same script natively.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/script/interpreter.hpp"

namespace popwin::script {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The scripts the DOS run must have covered: all of them, in its order.
std::vector<std::string> EveryScript() {
  std::vector<std::string> scripts;
  for (const char* folder : {"examples", "tests/golden"}) {
    std::vector<std::string> here;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(POPWIN_SOURCE_DIR) / folder)) {
      if (entry.path().extension() == ".pws") here.push_back(entry.path().string());
    }
    std::sort(here.begin(), here.end());
    scripts.insert(scripts.end(), here.begin(), here.end());
  }
  return scripts;
}

TEST(DosScriptTest, EveryExampleAndGoldenPrintsAndEndsAsPopwinScript) {
  const fs::path work = POPWIN_DOS_SCRIPT_WORK;
  const std::vector<std::string> ran = Lines(FileBytes(work / "scripts.txt"));
  std::vector<std::string> ranPaths;
  for (const std::string& path : ran)
    ranPaths.push_back(fs::path(path).lexically_normal().string());
  std::vector<std::string> expected;
  for (const std::string& path : EveryScript()) {
    expected.push_back(fs::path(path).lexically_normal().string());
  }
  ASSERT_EQ(ranPaths, expected) << "the DOS session ran other scripts than the tree holds";
  for (std::size_t k = 0; k < ran.size(); ++k) {
    SCOPED_TRACE(ran[k]);
    const ScriptRun native = RunScript(FileBytes(ran[k]));
    const std::string number = std::to_string(k + 1);
    EXPECT_EQ(FileBytes(work / "c" / ("O" + number + ".TXT")), native.output);
    // STATUS.BAT writes the errorlevel as "N \r\n".
    std::istringstream status(FileBytes(work / "c" / ("E" + number + ".TXT")));
    int dosStatus = -1;
    status >> dosStatus;
    EXPECT_EQ(dosStatus, native.status);
  }
}

// The pictures and the live terminal are refused on DOS with status 2, a
// script that cannot be read with 1, and none of them prints or writes
// anything.
TEST(DosScriptTest, RefusesWhatDosHasNotAndAScriptItCannotRead) {
  const fs::path work = POPWIN_DOS_SCRIPT_WORK;
  const std::vector<std::string> commandLines = Lines(FileBytes(work / "refused.txt"));
  const std::vector<int> statuses = {2, 2, 2, 1};
  ASSERT_EQ(commandLines.size(), statuses.size());
  for (std::size_t n = 0; n < commandLines.size(); ++n) {
    SCOPED_TRACE(commandLines[n]);
    const std::string number = std::to_string(n);
    std::istringstream status(FileBytes(work / "c" / ("REFUSE" + number + ".ST")));
    int dosStatus = -1;
    status >> dosStatus;
    EXPECT_EQ(dosStatus, statuses[n]);
    EXPECT_EQ(FileBytes(work / "c" / ("REFUSE" + number + ".TXT")), "");
  }
  EXPECT_FALSE(fs::exists(work / "c" / "S1.SVG"));
  EXPECT_FALSE(fs::exists(work / "c" / "S1.HTM"));
}

TEST(DosScriptTest, SaysItsVersionAsPopwinScriptDoes) {
  EXPECT_EQ(FileBytes(fs::path(POPWIN_DOS_SCRIPT_WORK) / "c" / "VERSION.TXT"),
            std::string("popwin-script ") + POPWIN_VERSION + "\n");
}

}  // namespace
}  // namespace popwin::script
