// popwin-script: runs a script of library calls against the emulated screen,
// prints what the script asks to see and can draw the screen it leaves; or
// shows it live in the terminal at the display's pace.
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

#include "popwin/emu/retrace_clock.hpp"
#include "popwin/term/pace_name.hpp"
#include "tools/script/interpreter.hpp"
#include "tools/script/live.hpp"
#include "tools/script/picture.hpp"

namespace {

constexpr int kFileStatus = 1;

constexpr std::string_view kUsage =
    "usage: popwin-script [--svg FILE] [--html FILE] [--live [--pace PACE]] [SCRIPT]\n"
    "Runs a script of popwin calls on an emulated PC text screen and prints what\n"
    "the script asks to see. Without SCRIPT, or with -, the script is read from\n"
    "standard input.\n"
    "  --svg FILE   after the script, write a picture of the screen as SVG\n"
    "  --html FILE  after the script, write the picture as an HTML page\n"
    "  --live       show the script in the terminal as it runs, at the display's\n"
    "               pace, and wait for a key at the end; nothing is printed\n"
    "  --pace PACE  with --live: adapter (the default: the mode's own adapter),\n"
    "               cga, mono or off\n"
    "  --help       print this help\n"
    "Status: 0 at the end of the script, 2 for a script error or when --live has\n"
    "no terminal, the code (5, 6 or 9) for a runtime error, 1 when a file cannot\n"
    "be read or written, 128 plus the signal that ended a live run.\n";

struct Options {
  std::optional<std::string> svgPath;
  std::optional<std::string> htmlPath;
  std::optional<std::string> scriptPath;
  std::optional<std::string> paceName;
  bool live = false;
  bool help = false;
};

struct UsageError {
  std::string what;
};

// Takes the value of an option given as `--name VALUE` or `--name=VALUE`;
// `what` names the value for the message when it is missing.
bool TakeValue(std::string_view name, std::string_view what, int argc, char** argv, int& at,
               std::optional<std::string>& value) {
  const std::string_view arg = argv[at];
  if (arg == name) {
    if (at + 1 >= argc) throw UsageError{std::string(name) + " needs " + std::string(what)};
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
    } else if (arg == "--live") {
      options.live = true;
    } else if (!TakeValue("--svg", "a file name", argc, argv, at, options.svgPath) &&
               !TakeValue("--html", "a file name", argc, argv, at, options.htmlPath) &&
               !TakeValue("--pace", "a pace", argc, argv, at, options.paceName)) {
      throw UsageError{"unknown option " + std::string(arg)};
    }
  }
  if (options.paceName && !options.live) throw UsageError{"--pace needs --live"};
  // The keyboard of a live run is standard input, so the script cannot be.
  if (options.live && (!options.scriptPath || *options.scriptPath == "-")) {
    throw UsageError{"--live needs a SCRIPT file: standard input is the keyboard"};
  }
  return options;
}

popwin::emu::Pace LivePace(const Options& options) {
  if (!options.paceName) return popwin::emu::Pace::Adapter;
  const std::optional<popwin::emu::Pace> pace = popwin::term::PaceNamed(*options.paceName);
  if (!pace) {
    throw UsageError{"--pace must be " + std::string(popwin::term::kPaceNames) + ", not " +
                     *options.paceName};
  }
  return *pace;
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
  popwin::emu::Pace pace = popwin::emu::Pace::Off;
  try {
    options = ParseOptions(argc, argv);
    if (options.live) pace = LivePace(options);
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

  // The session shown live is the one the script runs on.
  static popwin::Session library;
  if (options.live) {
    if (const std::string refused = popwin::script::StartLiveTerminal(library); !refused.empty()) {
      std::cerr << "popwin-script: " << refused << '\n';
      return popwin::script::kScriptErrorStatus;
    }
  }
  // What a live script prints would land in the middle of the screen shown:
  // it prints nothing, and its errors come once the terminal is back.
  const popwin::script::ScriptRun run = options.live
                                            ? popwin::script::RunScriptLive(*script, library, pace)
                                            : popwin::script::RunScript(*script, library);
  if (!options.live) std::cout << run.output << std::flush;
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
