/*
 * Runs a script line by line on one session and gathers its output, status and final screen.
 * RunScript makes the session current, resets it and sets up tracing and pacing, then passes each
 * line to RunLine, which splits it into tokens, looks the command up, binds its arguments and
 * calls it. The commands share one ScriptState, whose output grows as they run. Errors and stops
 * raised inside a line travel as exceptions to RunScript, so what was written before them is still
 * returned.
 */
#include "tools/script/interpreter.hpp"

#include <memory>
#include <span>
#include <vector>

#include "popwin/common/error.hpp"
#include "popwin/common/printable.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/window.hpp"
#include "tools/script/command.hpp"
#include "tools/script/lexer.hpp"
#include "tools/script/run_pacing.hpp"

namespace popwin::script {

namespace {

// Must stay equal to the name in the inspection table, or RunLine no longer holds the command to
// its place at the start.
constexpr std::string_view kModeCommand = "mode";

// The match is exact, case included, and the first table that has the name wins. Gives nullptr for
// an unknown name.
const Command* FindCommand(std::string_view name) {
  for (const std::span<const Command> commands :
       {LibraryCommands(), InspectionCommands(), PopupCommands(), StackCommands()}) {
    for (const Command& command : commands) {
      if (command.name == name) return &command;
    }
  }
  return nullptr;
}

// For example "WordLength takes 1 argument, not 2" or "show takes no arguments, not 1".
std::string CountMessage(const Command& command, std::size_t given) {
  const std::size_t wanted = command.parameters.size();
  std::string message(command.name);
  if (wanted == 0) {
    message += " takes no arguments";
  } else {
    message += " takes " + std::to_string(wanted) + (wanted == 1 ? " argument" : " arguments");
  }
  return message + ", not " + std::to_string(given);
}

Arguments BindArguments(const Command& command, std::span<const Token> tokens) {
  // Checked first, because the loop indexes tokens and parameters together and the commands index
  // their arguments without a check.
  if (tokens.size() != command.parameters.size()) {
    throw ScriptError{CountMessage(command, tokens.size())};
  }
  Arguments args(tokens.size());
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    const ParameterKind parameter = command.parameters[k];
    // Arguments are numbered from 1 for the reader: a string as the second argument of cell gives
    // "argument 2 of cell must be an integer".
    const auto wrongKind = [&](const char* wanted) {
      return ScriptError{"argument " + std::to_string(k + 1) + " of " + std::string(command.name) +
                         " must be " + wanted};
    };
    const auto requireString = [&] {
      if (token.kind != TokenKind::String) throw wrongKind("a string");
    };
    // Text, Keys and NamedKeys all take a string token; the parameter's kind picks the decoder and
    // the field that is filled.
    switch (parameter) {
      case ParameterKind::Integer:
        if (token.kind != TokenKind::Integer) throw wrongKind("an integer");
        args[k].number = token.number;
        break;
      case ParameterKind::Text:
        requireString();
        args[k].text = DecodeText(token);
        break;
      case ParameterKind::Keys:
        requireString();
        args[k].keys = DecodeKeys(token);
        break;
      case ParameterKind::NamedKeys:
        requireString();
        args[k].namedKeys = DecodeKeyNames(token);
        break;
      case ParameterKind::OnOff: {
        // Only a bare word counts: a string token that spells on is refused.
        const bool on = token.kind == TokenKind::Name && token.spelling == "on";
        const bool off = token.kind == TokenKind::Name && token.spelling == "off";
        if (!on && !off) throw wrongKind("on or off");
        args[k].on = on;
        break;
      }
    }
  }
  return args;
}

// Runs one line; `commandsRun` counts the commands so far, since `mode` is
// only taken as the first.
void RunLine(std::string_view line, ScriptState& state, int& commandsRun) {
  const std::vector<Token> tokens = LexLine(line);
  // A line without tokens is not counted as a command, so `mode` may still follow it.
  if (tokens.empty()) return;
  if (tokens.front().kind != TokenKind::Name) {
    throw ScriptError{"a line must start with a command name"};
  }
  const Command* command = FindCommand(tokens.front().spelling);
  if (command == nullptr)
    throw ScriptError{"unknown command " + Printable(tokens.front().spelling)};
  if (command->name == kModeCommand && commandsRun > 0) {
    throw ScriptError{"mode must be the first command"};
  }
  const Arguments args = BindArguments(*command, std::span(tokens).subspan(1));
  ++commandsRun;
  command->run(args, state);
}

// The next line of `rest`, without its line end (a CR before the LF too,
// so scripts saved with DOS line ends read the same).
std::string_view TakeLine(std::string_view& rest) {
  // "show\r\ncell 1 1" gives "show" and leaves "cell 1 1". Without an LF the whole rest is the
  // line and `rest` becomes empty, which ends RunScript's loop; an LF at the very end adds no
  // empty line.
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string ErrorLine(int lineNumber, const std::string& what) {
  return "popwin-script: line " + std::to_string(lineNumber) + ": " + what + '\n';
}

}  // namespace

ScriptRun RunScript(std::string_view script, const ScriptDisplay& display) {
  const auto library = std::make_unique<Session>();
  return RunScript(script, *library, display);
}

ScriptRun RunScript(std::string_view script, Session& library, const ScriptDisplay& display) {
  // Comes before the reset, since ResetSession and the library commands name no session and work
  // on the current one.
  const ScopedSession current(library);
  ResetSession();
  Machine& machine = library.display.machine;

  ScriptState state;
  state.machine = &machine;
  state.liveClock = display.clock;
  WatchBios(state);
  RunPacing pacing(machine, display);

  ScriptRun run;
  int lineNumber = 0;
  int commandsRun = 0;
  {
    // While this stands, a runtime error arrives as the RunErrorThrown caught below, so the
    // handlers must stay inside its scope.
    const ScopedThrowingRunErrors throwing;
    try {
      for (std::string_view rest = script; !rest.empty();) {
        if (display.stopRequested != nullptr && display.stopRequested(display.context)) {
          run.stoppedAtLine = lineNumber + 1;
          break;
        }
        const std::string_view line = TakeLine(rest);
        ++lineNumber;
        RunLine(line, state, commandsRun);
      }
    } catch (const ScriptStopped&) {
      run.stoppedAtLine = lineNumber;
    } catch (const ScriptError& error) {
      run.status = kScriptErrorStatus;
      run.errors = ErrorLine(lineNumber, error.what);
    } catch (const RunErrorThrown& error) {
      run.status = static_cast<int>(error.code);
      run.errors = ErrorLine(lineNumber, DescribeRunError(error.code, error.at));
    }
  }
  pacing.End();
  run.output = std::move(state.output);
  run.screen = CaptureScreen(machine);
  // What was typed or observed belongs to this run alone.
  machine.SetKeySource(emu::KeySource{});
  // The observer points at `state`, which ends with this function, while the caller's session and
  // its machine live on.
  machine.SetBiosObserver(nullptr, nullptr);
  return run;
}

}  // namespace popwin::script
