// What a script command is (its name, the kinds of its arguments, the
// procedure that runs it) and the state one run of a script keeps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "popwin/emu/keys.hpp"
#include "popwin/emu/retrace_clock.hpp"
#include "popwin/machine.hpp"
#include "tools/script/key_names.hpp"

namespace popwin::script {

struct ScriptState {
  Machine* machine = nullptr;
  // Everything the script prints, in order: inspection output and the trace.
  std::string output;
  bool tracing = false;
  // The keys ConsoleRead is typing, for the machine's key source.
  std::vector<emu::Key> keys;
  std::size_t nextKey = 0;
  // The keys `keys` queued, which ReadKey and the pop-ups read in turn.
  std::vector<ScriptKey> queuedKeys;
  std::size_t nextQueuedKey = 0;
  // The clock of a live run, by which the queued keys are typed at a
  // person's pace; null otherwise.
  emu::RetraceClock* liveClock = nullptr;
};

// What a parameter takes.
enum class ParameterKind : std::uint8_t {
  Integer,    // 'i'
  Text,       // 't'
  Keys,       // 'k': a string with the key escapes
  NamedKeys,  // 'q': keys with names in braces
  OnOff,      // 'o': the name on or off
};

// A command's parameters, written in its table as one letter each (the
// letters above) and read as their kinds; a letter that names no kind, or
// more parameters than a command can have, does not compile.
class Parameters {
 public:
  consteval Parameters(const char* letters) {
    for (; *letters != '\0'; ++letters) {
      if (count_ == kinds_.size()) throw "a command has at most 12 parameters";
      kinds_[count_++] = KindOf(*letters);
    }
  }
  [[nodiscard]] constexpr std::size_t size() const { return count_; }
  [[nodiscard]] constexpr ParameterKind operator[](std::size_t k) const { return kinds_[k]; }

 private:
  static consteval ParameterKind KindOf(char letter) {
    switch (letter) {
      case 'i':
        return ParameterKind::Integer;
      case 't':
        return ParameterKind::Text;
      case 'k':
        return ParameterKind::Keys;
      case 'q':
        return ParameterKind::NamedKeys;
      case 'o':
        return ParameterKind::OnOff;
      default:
        throw "a parameter letter is one of i, t, k, q and o";
    }
  }

  std::array<ParameterKind, 12> kinds_{};
  std::size_t count_ = 0;
};

// One argument, already checked against its parameter and decoded.
struct Argument {
  std::int16_t number = 0;           // Integer
  std::string text;                  // Text
  std::vector<emu::Key> keys;        // Keys
  std::vector<ScriptKey> namedKeys;  // NamedKeys
  bool on = false;                   // OnOff
};

using Arguments = std::vector<Argument>;

// A runner may throw ScriptError before it changes anything, for an argument
// that is of the right kind but not one the command takes.
using CommandRunner = void (*)(const Arguments& args, ScriptState& state);

struct Command {
  std::string_view name;
  Parameters parameters;
  CommandRunner run;
};

// The library and console operations, one command each (commands.cpp).
[[nodiscard]] std::span<const Command> LibraryCommands();

// The commands that look at the screen, the table and the console, and the
// trace and mode switches (inspection.cpp).
[[nodiscard]] std::span<const Command> InspectionCommands();

// The keyboard and the pop-ups: keys, ReadKey, PickList, MessageBox and
// InputBox (popup_commands.cpp).
[[nodiscard]] std::span<const Command> PopupCommands();

// A line as a script string would show it, with only the bytes outside 32 to
// 126 escaped as \xHH, so that a typed line reads back as typed.
[[nodiscard]] std::string QuotedLine(const std::string& line);

// The operations beyond the stack: RaiseWindow, LowerWindow, MoveWindow,
// HideWindow and ShowWindow (stack_commands.cpp).
[[nodiscard]] std::span<const Command> StackCommands();

// Has the run's machine report each BIOS video call to its state, which
// prints it while the trace is on.
void WatchBios(ScriptState& state);

}  // namespace popwin::script
