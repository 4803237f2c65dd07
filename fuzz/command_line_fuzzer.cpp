// Runs popwin-script's whole command line path on arbitrary bytes: the
// options, the script read from a file or standard input, what it prints,
// its messages and the pictures it writes. The first line of an input is the
// command line, split at blanks; the rest is the script, both as the file
// script.pws and as standard input. Its first byte, when it is a digit,
// picks standard output: odd is a full disk. Files live in a scratch folder
// of the fuzzer's own, the current one while an input runs, and no argument
// can name a file outside it (every / becomes _). A crash, a sanitizer report, a status outside the
// documented ones, a message with a raw control byte or a failure said without a status (or a
// status without a word) is a finding.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fresh_library.hpp"
#include "tools/script/command_line.hpp"

namespace popwin::fuzz {

namespace {

constexpr std::string_view kScriptName = "script.pws";
// A folder among the files, for a script or a picture named after it.
constexpr const char* kFolderName = "folder";

constexpr std::array<const char*, 6> kOutcomes = {
    "status 0", "status 1", "status 2", "runtime error 5", "runtime error 6", "runtime error 9"};

Tally tally(kOutcomes);

std::FILE* discarded = nullptr;
std::FILE* fullDisk = nullptr;
// The scratch folder and the one the fuzzer was started in, whose relative
// paths (the corpus, the artifacts) must keep working between inputs.
int scratchFolder = -1;
int startFolder = -1;

std::size_t OutcomeOf(int status) {
  switch (status) {
    case 0:
      return 0;
    case script::kFileStatus:
      return 1;
    case script::kScriptErrorStatus:
      return 2;
    case 5:
      return 3;
    case 6:
      return 4;
    case 9:
      return 5;
    default:
      Broken("RunCommandLine", "a status that is none of 0, 1, 2, 5, 6 and 9");
  }
}

char scratchPath[] = "/tmp/popwin-fuzz-command-line-XXXXXX";

void MakeScratchFolder() {
  char* pattern = scratchPath;
  if (mkdtemp(pattern) == nullptr) Broken("start", "no scratch folder");
  // Emptied after every input, so only the folders are left to take away.
  std::atexit([] {
    unlinkat(scratchFolder, kFolderName, AT_REMOVEDIR);
    rmdir(scratchPath);
  });
  scratchFolder = ::open(pattern, O_RDONLY | O_DIRECTORY);
  startFolder = ::open(".", O_RDONLY | O_DIRECTORY);
  if (scratchFolder < 0 || startFolder < 0) Broken("start", "no scratch folder");
  mkdirat(scratchFolder, kFolderName, 0755);
}

void Enter(int folder) {
  if (fchdir(folder) != 0) Broken("RunCommandLine", "cannot change folder");
}

// Takes away what the run wrote, the folder kept.
void EmptyScratchFolder() {
  DIR* folder = opendir(".");
  if (folder == nullptr) Broken("RunCommandLine", "the scratch folder is gone");
  while (const dirent* entry = readdir(folder)) {
    if (std::strcmp(entry->d_name, kFolderName) != 0) unlink(entry->d_name);
  }
  closedir(folder);
}

std::vector<std::string> SplitArguments(std::string_view line) {
  std::vector<std::string> arguments;
  for (std::size_t at = 0; at <= line.size();) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) {
      std::string argument(line.substr(at, end - at));
      std::replace(argument.begin(), argument.end(), '/', '_');
      arguments.push_back(std::move(argument));
    }
    at = end + 1;
  }
  return arguments;
}

void WriteScript(std::string_view script) {
  const int fd = ::open(std::string(kScriptName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, script.data(), script.size()) != static_cast<ssize_t>(script.size())) {
    Broken("input", "cannot write the script file");
  }
  ::close(fd);
}

void CheckMessages(const std::string& errors, int status) {
  if ((status == 0) != errors.empty()) {
    Broken("RunCommandLine", "a failure without a message, or a message without a failure");
  }
  for (const char c : errors) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n') || byte >= 0x7F) {
      Broken("RunCommandLine", "a raw control byte in a message");
    }
  }
  if (!errors.empty() && (!errors.starts_with("popwin-script: ") || errors.back() != '\n')) {
    Broken("RunCommandLine", "a message that is not a whole line of popwin-script's");
  }
}

}  // namespace

}  // namespace popwin::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace popwin::fuzz;
  ThrowRunErrors();
  tally.PrintAtExit();
  MakeScratchFolder();
  discarded = std::fopen("/dev/null", "w");
  fullDisk = std::fopen("/dev/full", "w");
  if (discarded == nullptr || fullDisk == nullptr) Broken("start", "no /dev/null or /dev/full");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace popwin;
  using namespace popwin::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = std::min(bytes.find('\n'), bytes.size());
  std::string_view commandLine = bytes.substr(0, lineEnd);
  const std::string_view script = lineEnd < bytes.size() ? bytes.substr(lineEnd + 1) : "";
  const bool toFullDisk = !commandLine.empty() && commandLine.front() >= '0' &&
                          commandLine.front() <= '9' && (commandLine.front() - '0') % 2 == 1;
  if (!commandLine.empty() && commandLine.front() >= '0' && commandLine.front() <= '9') {
    commandLine.remove_prefix(1);
  }
  const std::vector<std::string> arguments = SplitArguments(commandLine);
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  Enter(scratchFolder);
  WriteScript(script);

  std::string scriptCopy(script);
  std::FILE* input = scriptCopy.empty() ? std::fopen("/dev/null", "r")
                                        : fmemopen(scriptCopy.data(), scriptCopy.size(), "r");
  char* errorBytes = nullptr;
  std::size_t errorSize = 0;
  std::FILE* errors = open_memstream(&errorBytes, &errorSize);
  if (input == nullptr || errors == nullptr) Broken("input", "no streams");
  std::FILE* output = toFullDisk ? fullDisk : discarded;
  std::clearerr(output);

  const int status = script::RunCommandLine(views, {input, output, errors});
  std::fclose(input);
  std::fclose(errors);
  const std::string said(errorBytes, errorSize);
  std::free(errorBytes);

  tally.Returned(OutcomeOf(status));
  CheckMessages(said, status);
  EmptyScratchFolder();
  Enter(startFolder);
  return 0;
}
