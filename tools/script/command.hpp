// What a script command is (its name, the kinds of its arguments, the
// procedure that runs it) and the state one run of a script keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "popwin/emu/keys.hpp"
#include "popwin/emu/machine.hpp"

namespace popwin::script {

struct ScriptState {
  emu::Machine* machine = nullptr;
  // Everything the script prints, in order: inspection output and the trace.
  std::string output;
  bool tracing = false;
  // The keys ConsoleRead is typing, for the machine's key source.
  std::vector<emu::Key> keys;
  std::size_t nextKey = 0;
};

// One argument, already checked against its parameter and decoded.
struct Argument {
  std::int16_t number = 0;     // 'i'
  std::string text;            // 't'
  std::vector<emu::Key> keys;  // 'k'
  bool on = false;             // 'o'
};

using Arguments = std::vector<Argument>;

// A runner may throw ScriptError before it changes anything, for an argument
// that is of the right kind but not one the command takes.
using CommandRunner = void (*)(const Arguments& args, ScriptState& session);

struct Command {
  std::string_view name;
  // One letter a parameter: 'i' integer, 't' text, 'k' keys (a string with
  // the key escapes), 'o' the name on or off.
  std::string_view parameters;
  CommandRunner run;
};

// The library and console operations, one command each (commands.cpp).
[[nodiscard]] std::span<const Command> LibraryCommands();

// The commands that look at the screen, the table and the console, and the
// trace and mode switches (inspection.cpp).
[[nodiscard]] std::span<const Command> InspectionCommands();

// The operations beyond the stack: RaiseWindow, LowerWindow, MoveWindow,
// HideWindow and ShowWindow (stack_commands.cpp).
[[nodiscard]] std::span<const Command> StackCommands();

// Has the session's machine report each BIOS video call to the session, which
// prints it while the trace is on.
void WatchBios(ScriptState& session);

}  // namespace popwin::script
