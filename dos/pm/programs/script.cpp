// POPSCRPT: popwin-script's interpreter on a PC. `POPSCRPT SCRIPT.PWS >
// OUT.TXT` runs the script on the adapter's own screen and prints what
// popwin-script prints for it, byte for byte, with its status as the
// errorlevel; without SCRIPT, or with -, the script is read from standard
// input. The pictures and the live terminal are the terminal program's
// alone: --svg, --html, --live and --pace are refused with status 2.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "dos/pm/dos.hpp"
#include "popwin/common/printable.hpp"
#include "popwin/window/session.hpp"
#include "tools/script/interpreter.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: POPSCRPT [SCRIPT]\r\n"
    "Runs a script of popwin calls on this PC's text screen and prints what the\r\n"
    "script asks to see, as popwin-script does. Without SCRIPT, or with -, the\r\n"
    "script is read from standard input.\r\n";

// As popwin-script's: 1 when a file cannot be read or written.
constexpr int kFileStatus = 1;

void SayLine(std::string_view text) {
  std::string line = "popwin-script: ";
  line += text;
  line += "\r\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

struct ScriptFile {
  std::string bytes;
  bool read = false;
};

ScriptFile ReadScript(std::uint16_t handle) {
  ScriptFile file;
  static char chunk[16384];
  for (;;) {
    const popwin::dos::Result got = popwin::dos::Read(handle, chunk, sizeof chunk);
    if (got.failed) return file;
    if (got.value == 0) break;
    file.bytes.append(chunk, got.value);
  }
  file.read = true;
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  bool given = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--help" || arg == "-h") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : kFileStatus;
    }
    if (arg == "--version") {
      std::fputs("popwin-script " POPWIN_VERSION "\n", stdout);
      return std::fflush(stdout) == 0 ? 0 : kFileStatus;
    }
    const bool picture = arg.starts_with("--svg") || arg.starts_with("--html");
    if (picture || arg == "--live" || arg.starts_with("--pace")) {
      SayLine(std::string(arg.substr(0, arg.find('='))) +
              " is not available on DOS: the pictures and the live terminal are"
              " popwin-script's");
      return popwin::script::kScriptErrorStatus;
    }
    if (arg.size() > 1 && arg.front() == '-') {
      SayLine("unknown option " + popwin::Printable(arg));
      std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
      return popwin::script::kScriptErrorStatus;
    }
    if (given) {
      SayLine("only one script can be given");
      return popwin::script::kScriptErrorStatus;
    }
    path = std::string(arg);
    given = true;
  }

  ScriptFile script;
  if (!given || path == "-") {
    script = ReadScript(popwin::dos::kStandardInput);
  } else {
    const popwin::dos::Result opened = popwin::dos::OpenToRead(path.c_str());
    if (!opened.failed) {
      script = ReadScript(opened.value);
      static_cast<void>(popwin::dos::Close(opened.value));
    }
  }
  if (!script.read) {
    SayLine("cannot read " +
            (given && path != "-" ? popwin::Printable(path) : std::string("standard input")));
    return kFileStatus;
  }

  // The script's screen is the PC's: the session's display is put on the
  // adapter, and the run starts it afresh, setting mode 3 through the BIOS,
  // as it starts the emulated one.
  const auto library = std::make_unique<popwin::Session>();
  library->display.machine.UseAdapter();
  const popwin::script::ScriptRun run = popwin::script::RunScript(script.bytes, *library);
  int status = run.status;
  std::fwrite(run.output.data(), 1, run.output.size(), stdout);
  if (std::fflush(stdout) != 0) {
    SayLine("write error");
    if (status == 0) status = kFileStatus;
  }
  std::fwrite(run.errors.data(), 1, run.errors.size(), stderr);
  return status;
}
