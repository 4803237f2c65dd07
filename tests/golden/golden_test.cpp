// Golden screens: every NAME.pws runs through the interpreter and must print
// exactly NAME.out. With POPWIN_UPDATE_GOLDEN=1 the .out files are rewritten
// instead, to be reviewed like code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/script/interpreter.hpp"

namespace popwin::script {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = POPWIN_SOURCE_DIR;

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Updating() {
  const char* update = std::getenv("POPWIN_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

// A script that is meant to stop says so in a comment line of its own:
// "# expect status 9". Any other script must reach its end.
int ExpectedStatus(const std::string& script) {
  const std::string marker = "\n# expect status ";
  const std::size_t at = ("\n" + script).find(marker);
  if (at == std::string::npos) return 0;
  return std::atoi(script.c_str() + at + marker.size() - 1);
}

std::vector<fs::path> Files(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs every script of `scripts` and compares it with the .out of the same
// name in `expected`; an .out without its script is a leftover and fails.
void CheckGoldens(const fs::path& scripts, const fs::path& expected) {
  const std::vector<fs::path> scriptFiles = Files(kSourceDir / scripts, ".pws");
  ASSERT_FALSE(scriptFiles.empty()) << "no scripts in " << scripts;
  for (const fs::path& scriptFile : scriptFiles) {
    SCOPED_TRACE(scriptFile.string());
    const std::string script = ReadAll(scriptFile);
    const ScriptRun run = RunScript(script);
    const int status = ExpectedStatus(script);
    EXPECT_EQ(run.status, status) << run.errors;
    if (status == 0) {
      EXPECT_EQ(run.errors, "");
    }
    const fs::path outFile = kSourceDir / expected / scriptFile.stem().concat(".out");
    if (Updating()) {
      fs::create_directories(outFile.parent_path());
      std::ofstream(outFile, std::ios::binary) << run.output;
      continue;
    }
    ASSERT_TRUE(fs::exists(outFile)) << "no " << outFile << ": run with POPWIN_UPDATE_GOLDEN=1";
    EXPECT_EQ(run.output, ReadAll(outFile));
  }
  for (const fs::path& outFile : Files(kSourceDir / expected, ".out")) {
    const fs::path scriptFile = kSourceDir / scripts / outFile.stem().concat(".pws");
    EXPECT_TRUE(fs::exists(scriptFile)) << outFile << " has no script";
  }
}

TEST(Golden, TestScripts) { CheckGoldens("tests/golden", "tests/golden"); }

TEST(Golden, Examples) { CheckGoldens("examples", "tests/golden/examples"); }

}  // namespace
}  // namespace popwin::script
