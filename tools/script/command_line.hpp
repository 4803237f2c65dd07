// popwin-script's command line: the options, the script file, what it prints
// and the pictures, run on streams the caller gives, so that the program and
// a fuzzer take the same path.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "popwin/emu/retrace_clock.hpp"
#include "popwin/window/session.hpp"
#include "tools/script/interpreter.hpp"

namespace popwin::script {

// A file (the script, a picture, standard input or output) could not be read
// or written.
inline constexpr int kFileStatus = 1;

struct CommandLineStreams {
  std::FILE* input = stdin;
  std::FILE* output = stdout;
  std::FILE* errors = stderr;
};

// What --live did: why it could not take the terminal over, with nothing
// run, or the run.
struct LiveRun {
  std::string refused;
  ScriptRun run;
};

// The live terminal's part of --live, which only the program links. Without
// `run`, --live is refused as it is without a terminal.
struct LiveTerminal {
  // Takes the terminal over to show the session, runs the script on it and
  // gives the terminal back.
  LiveRun (*run)(std::string_view script, Session& library, emu::Pace pace) = nullptr;
};

// Runs popwin-script with `arguments` (the program's name left out) and
// returns its status: 0, kScriptErrorStatus for a usage or script error, the
// runtime error's code, kFileStatus when a file or a stream fails, 128 plus
// the signal that ended a live run. Every message quotes what it was given
// through Printable, one line each on `errors`. The output is flushed and
// checked; closing it is the caller's.
[[nodiscard]] int RunCommandLine(std::span<const std::string_view> arguments,
                                 const CommandLineStreams& streams = {},
                                 const LiveTerminal& live = {});

}  // namespace popwin::script
