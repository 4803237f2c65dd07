// popwin-script: runs a script of library calls against the emulated screen,
// prints what the script asks to see and can draw the screen it leaves.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/script/interpreter.hpp"
#include "tools/script/picture.hpp"

namespace {

constexpr int kFileStatus = 1;

constexpr std::string_view kUsage =
    "usage: popwin-script [--svg FILE] [--html FILE] [SCRIPT]\n"
    "Runs a script of popwin calls on an emulated PC text screen and prints what\n"
    "the script asks to see. Without SCRIPT, or with -, the script is read from\n"
    "standard input.\n"
    "  --svg FILE   after the script, write a picture of the screen as SVG\n"
    "  --html FILE  after the script, write the picture as an HTML page\n"
    "  --help       print this help\n"
    "Status: 0 at the end of the script, 2 for a script error, the code (5, 6\n"
    "or 9) for a runtime error, 1 when a file cannot be read or written.\n";

struct Options {
  std::optional<std::string> svgPath;
  std::optional<std::string> htmlPath;
  std::optional<std::string> scriptPath;
  bool help = false;
};

struct UsageError {
  std::string what;
};

// Takes the value of an option given as `--name FILE` or `--name=FILE`.
bool TakeValue(std::string_view name, int argc, char** argv, int& at,
               std::optional<std::string>& value) {
  const std::string_view arg = argv[at];
  if (arg == name) {
    if (at + 1 >= argc) throw UsageError{std::string(name) + " needs a file name"};
    value = argv[++at];
    return true;
  }
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    return true;
  }
  return false;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  bool optionsEnded = false;
  for (int at = 1; at < argc; ++at) {
    const std::string_view arg = argv[at];
    const bool isOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
    if (!isOption) {
      if (options.scriptPath) throw UsageError{"only one script can be given"};
      options.scriptPath = std::string(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (!TakeValue("--svg", argc, argv, at, options.svgPath) &&
               !TakeValue("--html", argc, argv, at, options.htmlPath)) {
      throw UsageError{"unknown option " + std::string(arg)};
    }
  }
  return options;
}

std::optional<std::string> ReadScript(const std::optional<std::string>& path) {
  if (!path || *path == "-") {
    std::ostringstream text;
    text << std::cin.rdbuf();
    return text.str();
  }
  std::ifstream file(*path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  file.close();
  return static_cast<bool>(file);
}

std::string FileProblem(const char* doing, const std::string& path) {
  return std::string("popwin-script: cannot ") + doing + ' ' + path + ": " + std::strerror(errno) +
         '\n';
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "popwin-script: " << error.what << '\n' << kUsage;
    return popwin::script::kScriptErrorStatus;
  }
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  const std::optional<std::string> script = ReadScript(options.scriptPath);
  if (!script) {
    std::cerr << FileProblem("read", *options.scriptPath);
    return kFileStatus;
  }

  const popwin::script::ScriptRun run = popwin::script::RunScript(*script);
  std::cout << run.output << std::flush;
  std::cerr << run.errors;

  int status = run.status;
  const auto writePicture = [&](const std::optional<std::string>& path, const std::string& text) {
    if (path && !WriteFile(*path, text)) {
      std::cerr << FileProblem("write", *path);
      if (status == 0) status = kFileStatus;
    }
  };
  if (options.svgPath) writePicture(options.svgPath, popwin::script::RenderSvg(run.screen));
  if (options.htmlPath) writePicture(options.htmlPath, popwin::script::RenderHtml(run.screen));
  return status;
}
