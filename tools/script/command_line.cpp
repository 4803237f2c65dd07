/*
 * Runs the script tool from its arguments to its exit status. ParseOptions turns the arguments
 * into Options or throws UsageError, which RunCommandLine catches before any script is read. The
 * script then runs on one Session, either live through the caller's LiveTerminal or through
 * RunScript, and both ways yield a ScriptRun. From it come the printed output, the error text and
 * the optional pictures. The status starts as the script's own, and a later failed write changes
 * it only if it is still 0.
 */
#include "tools/script/command_line.hpp"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "popwin/common/printable.hpp"
#include "popwin/term/pace_name.hpp"
#include "tools/script/files.hpp"
#include "tools/script/picture.hpp"

namespace popwin::script {

namespace {

// Goes to the output stream for --help and to the error stream after a usage error. The statuses
// named here must stay in step with the constants returned below.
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
    "  --version    print the version\n"
    "Status: 0 at the end of the script, 2 for a script error or when --live has\n"
    "no terminal, the code (5, 6 or 9) for a runtime error, 1 when a file cannot\n"
    "be read or written (standard input and output too), 128 plus the signal\n"
    "that ended a live run.\n";

constexpr std::string_view kProgram = "popwin-script: ";

// An optional without a value means the option was not given; --svg= still counts as given, with
// an empty name.
struct Options {
  std::optional<std::string> svgPath;
  std::optional<std::string> htmlPath;
  std::optional<std::string> scriptPath;
  std::optional<std::string> paceName;
  bool live = false;
  bool help = false;
  bool version = false;
};

struct UsageError {
  std::string what;
};

// Takes the value of an option given as `--name VALUE` or `--name=VALUE`;
// `what` names the value for the message when it is missing.
bool TakeValue(std::string_view name, std::string_view what,
               std::span<const std::string_view> arguments, std::size_t& at,
               std::optional<std::string>& value) {
  const std::string_view arg = arguments[at];
  if (arg == name) {
    if (at + 1 >= arguments.size()) {
      throw UsageError{std::string(name) + " needs " + std::string(what)};
    }
    // Moving the caller's index makes its loop pass over the value. The value is taken as it
    // stands, so --svg --html names a file called --html.
    value = std::string(arguments[++at]);
    return true;
  }
  // For --svg=a.svg the equals sign is at index 5 and the value starts at 6. Without the test for
  // the sign, --svgx=a would be taken for --svg.
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    return true;
  }
  return false;
}

Options ParseOptions(std::span<const std::string_view> arguments) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view arg = arguments[at];
    // A lone - is too short to be an option and becomes the script path, which stands for standard
    // input. After -- each argument is a path, even --help.
    const bool isOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
    if (!isOption) {
      if (options.scriptPath) throw UsageError{"only one script can be given"};
      options.scriptPath = std::string(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--live") {
      options.live = true;
    } else if (!TakeValue("--svg", "a file name", arguments, at, options.svgPath) &&
               !TakeValue("--html", "a file name", arguments, at, options.htmlPath) &&
               !TakeValue("--pace", "a pace", arguments, at, options.paceName)) {
      // Reached when none of the three calls took the argument; a match ends the chain before the
      // next is tried. A switch given a value, such as --live=x, ends up here too.
      throw UsageError{"unknown option " + Printable(arg)};
    }
  }
  // Checked after the loop, so --pace may stand before --live.
  if (options.paceName && !options.live) throw UsageError{"--pace needs --live"};
  // The keyboard of a live run is standard input, so the script cannot be.
  if (options.live && (!options.scriptPath || *options.scriptPath == "-")) {
    throw UsageError{"--live needs a SCRIPT file: standard input is the keyboard"};
  }
  return options;
}

// Reports an unknown name as UsageError, so it has to be called inside the try block of
// RunCommandLine.
emu::Pace LivePace(const Options& options) {
  if (!options.paceName) return emu::kDefaultPace;
  const std::optional<emu::Pace> pace = term::PaceNamed(*options.paceName);
  if (!pace) {
    throw UsageError{"--pace must be " + std::string(term::kPaceNames) + ", not " +
                     Printable(*options.paceName)};
  }
  return *pace;
}

// Ignores a failed write, so it serves for messages; results go through WriteResult, which reports
// one.
void Say(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

void SayLine(std::FILE* to, std::string_view text) {
  Say(to, kProgram);
  Say(to, text);
  Say(to, "\n");
}

std::string FileProblem(const char* doing, std::string_view what, int error) {
  return std::string("cannot ") + doing + ' ' + std::string(what) + ": " + std::strerror(error);
}

// Writes the result, then flushes it, so that a full disk is seen here and
// not lost at the exit; returns the errno of the failure or 0.
int WriteResult(std::FILE* to, std::string_view text) {
  // Cleared first so that an older error is not reported as this one; a failure that sets no errno
  // is returned as EIO.
  errno = 0;
  const std::size_t wrote = std::fwrite(text.data(), 1, text.size(), to);
  if (std::fflush(to) != 0 || wrote != text.size() || std::ferror(to) != 0) {
    return errno != 0 ? errno : EIO;
  }
  return 0;
}

// The one line of a failed write of the results; the status of a failure
// already reported is kept.
int WriteError(std::FILE* errors, int error, int status) {
  SayLine(errors, std::string("write error: ") + std::strerror(error));
  return status != 0 ? status : kFileStatus;
}

}  // namespace

int RunCommandLine(std::span<const std::string_view> arguments, const CommandLineStreams& streams,
                   const LiveTerminal& live) {
  Options options;
  emu::Pace pace = emu::Pace::Off;
  try {
    options = ParseOptions(arguments);
    if (options.live) pace = LivePace(options);
  } catch (const UsageError& error) {
    SayLine(streams.errors, error.what);
    Say(streams.errors, kUsage);
    return kScriptErrorStatus;
  }
  // Help comes before version, and both return before a script is read. A usage error anywhere on
  // the line has already ended the run above.
  if (options.help) {
    const int error = WriteResult(streams.output, kUsage);
    return error == 0 ? 0 : WriteError(streams.errors, error, 0);
  }
  if (options.version) {
    const int error =
        WriteResult(streams.output, "popwin-script " + std::string(term::Version()) + '\n');
    return error == 0 ? 0 : WriteError(streams.errors, error, 0);
  }
  const bool fromInput = !options.scriptPath || *options.scriptPath == "-";
  const FileRead script = fromInput ? ReadStream(streams.input) : ReadFile(*options.scriptPath);
  if (script.error != 0) {
    SayLine(streams.errors,
            FileProblem("read", fromInput ? "standard input" : Printable(*options.scriptPath),
                        script.error));
    return kFileStatus;
  }

  // The session shown live is the one the script runs on; it is too large
  // for the stack of a fuzzer's thread.
  const auto library = std::make_unique<Session>();
  // What a live script prints would land in the middle of the screen shown:
  // it prints nothing, and its errors come once the terminal is back.
  ScriptRun run;
  if (options.live) {
    // Without a function to run it live, the refusal is made here, so that it leaves through the
    // same check as one that live.run returns.
    LiveRun shown = live.run != nullptr
                        ? live.run(script.bytes, *library, pace)
                        : LiveRun{"--live needs a terminal on standard input and output", {}};
    if (!shown.refused.empty()) {
      SayLine(streams.errors, shown.refused);
      return kScriptErrorStatus;
    }
    run = std::move(shown.run);
  } else {
    run = RunScript(script.bytes, *library);
  }
  int status = run.status;
  if (!options.live) {
    // The output is flushed before the errors are written, so the two keep this order when they
    // share a terminal.
    if (const int error = WriteResult(streams.output, run.output); error != 0) {
      status = WriteError(streams.errors, error, status);
    }
  }
  Say(streams.errors, run.errors);

  // Each picture is tried on its own, even after a script error. If the script ended with 6 and
  // the SVG cannot be written, the problem is named, the status stays 6 and the HTML page is still
  // tried.
  const auto writePicture = [&](const std::optional<std::string>& path, const std::string& text) {
    if (!path) return;
    if (const int error = ReplaceFile(*path, text); error != 0) {
      SayLine(streams.errors, FileProblem("write", Printable(*path), error));
      if (status == 0) status = kFileStatus;
    }
  };
  if (options.svgPath) writePicture(options.svgPath, RenderSvg(run.screen));
  if (options.htmlPath) writePicture(options.htmlPath, RenderHtml(run.screen));
  return status;
}

}  // namespace popwin::script
