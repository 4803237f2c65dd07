// The library and console commands: each calls the operation of its name
// with the script's arguments in order.
#include <array>
#include <string>

#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "tools/script/command.hpp"

namespace popwin::script {

namespace {

// The output operations write the selected window back into `win`; a script
// argument is a constant, so the write lands in a copy.
std::int16_t Win(const Arguments& a) { return a[0].number; }

// Reaches this code only with no arguments given, since BindArguments refuses any token when the
// table below declares none.
void RunInitWindowTable(const Arguments&, ScriptState&) { InitWindowTable(); }

void RunOpenWindow(const Arguments& a, ScriptState&) {
  // No range is checked here: the eight numbers go on as the script gave them. A runtime error
  // thrown during the call reaches RunScript, which makes its code the run's status.
  OpenWindow(a[0].number, a[1].number, a[2].number, a[3].number, a[4].number, a[5].number,
             a[6].number, a[7].number);
}

void RunTitleWindow(const Arguments& a, ScriptState&) { TitleWindow(a[0].number, a[1].text); }
void RunRemoveWindow(const Arguments&, ScriptState&) { RemoveWindow(); }
void RunClearWindow(const Arguments&, ScriptState&) { ClearWindow(); }

void RunWindowPrintAt(const Arguments& a, ScriptState&) {
  WindowPrintAt(a[0].number, a[1].number, a[2].text);
}

void RunWindowCenter(const Arguments& a, ScriptState&) { WindowCenter(a[0].number, a[1].text); }
void RunWindowLocate(const Arguments& a, ScriptState&) { WindowLocate(a[0].number, a[1].number); }

void RunWindowPrint(const Arguments& a, ScriptState&) {
  std::int16_t win = Win(a);
  WindowPrint(win, a[1].number, a[2].text, a[3].number);
}

void RunWindowPutText(const Arguments& a, ScriptState&) {
  std::int16_t win = Win(a);
  WindowPutText(win, a[1].number, a[2].text);
}

void RunWindowNewLine(const Arguments& a, ScriptState&) {
  std::int16_t win = Win(a);
  WindowNewLine(win);
}

// The length comes back through the operation's first parameter, so the script passes the text
// alone and sees the result as a line of output.
void RunWordLength(const Arguments& a, ScriptState& state) {
  std::int16_t length = 0;
  WordLength(length, a[0].text);
  state.output += "WordLength " + std::to_string(length) + '\n';
}

void RunDrawFrame(const Arguments& a, ScriptState&) {
  DrawFrame(a[0].number, a[1].number, a[2].number, a[3].number, a[4].number, a[5].number);
}

void RunPutText(const Arguments& a, ScriptState&) {
  PutText(a[0].number, a[1].number, a[2].text, a[3].number);
}

void RunPutCentered(const Arguments& a, ScriptState&) {
  PutCentered(a[0].number, a[1].number, a[2].number, a[3].text, a[4].number);
}

void RunFillRect(const Arguments& a, ScriptState&) {
  FillRect(a[0].number, a[1].number, a[2].number, a[3].number, a[4].number, a[5].number);
}

void RunPaintRect(const Arguments& a, ScriptState&) {
  PaintRect(a[0].number, a[1].number, a[2].number, a[3].number, a[4].number);
}

// The buffer is screenSave from the element given: forming it checks that
// index (code 9), and the primitive refuses a rectangle that would run past
// the buffer's end.
void RunSaveRect(const Arguments& a, ScriptState&) {
  SaveRect(a[0].number, a[1].number, a[2].number, a[3].number,
           Table().screenSave.From(a[4].number));
}

void RunRestoreRect(const Arguments& a, ScriptState&) {
  RestoreRect(a[0].number, a[1].number, a[2].number, a[3].number,
              Table().screenSave.From(a[4].number));
}

void RunConsoleClear(const Arguments&, ScriptState&) { ConsoleClear(); }
void RunConsoleCursor(const Arguments& a, ScriptState&) { ConsoleLocate(a[0].number, a[1].number); }
void RunConsolePrint(const Arguments& a, ScriptState&) { ConsolePrint(a[0].text); }
void RunConsoleNewLine(const Arguments&, ScriptState&) { ConsoleNewLine(); }

// The callback that feeds RunConsoleRead's keys to the machine, one a call. `context` must be the
// ScriptState that holds them. Once the list is used up, nextKey stays put and every further call
// gives EndOfInput again, so a reader that asks for more is told so instead of reading past the
// end.
emu::Key NextScriptedKey(void* context) {
  auto& state = *static_cast<ScriptState*>(context);
  if (state.nextKey >= state.keys.size()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
  return state.keys[state.nextKey++];
}

}  // namespace

// Puts `line` between double quotes with each byte outside 32 to 126 written as \x and two hex
// digits, so the result stays on one line: an LF becomes \x0a.
std::string QuotedLine(const std::string& line) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : line) {
    // The cast matters where char is signed: 0x82 would be negative there, and its shift would
    // index before kHex. As an unsigned byte it splits into 8 and 2 and gives \x82.
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 32 && byte <= 126) {
      quoted += c;
    } else {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    }
  }
  return quoted + '"';
}

namespace {

// Lends the machine a key source for one ConsoleReadLine and prints the line that was read. If
// that call throws, the source is still set when this function is left, and RunScript clears it at
// the end of the run.
void RunConsoleRead(const Arguments& a, ScriptState& state) {
  state.keys = a[0].keys;
  // The Enter that ends the line is added here, so a script gives only the keys before it; an
  // empty key string still supplies this one.
  state.keys.push_back(emu::Key::Of(emu::Key::Kind::Enter));
  // An earlier ConsoleRead leaves the index past its own keys, so without this the new ones could
  // be skipped.
  state.nextKey = 0;
  state.machine->SetKeySource(emu::KeySource{NextScriptedKey, &state});
  std::string line;
  (void)ConsoleReadLine(line);
  // Taken away again so that a later read cannot draw on this command's keys.
  state.machine->SetKeySource(emu::KeySource{});
  state.output += "line " + QuotedLine(line) + '\n';
}

// The letters give the kind of each argument in order: i fills number, t text and k keys. The run
// functions index their arguments unchecked, so the letters must match what they read: "iiti" for
// WindowPrint puts the text at a[2] and integers at a[0], a[1] and a[3].
constexpr std::array kLibraryCommands = {
    Command{"InitWindowTable", "", RunInitWindowTable},
    Command{"OpenWindow", "iiiiiiii", RunOpenWindow},
    Command{"TitleWindow", "it", RunTitleWindow},
    Command{"RemoveWindow", "", RunRemoveWindow},
    Command{"ClearWindow", "", RunClearWindow},
    Command{"WindowPrintAt", "iit", RunWindowPrintAt},
    Command{"WindowCenter", "it", RunWindowCenter},
    Command{"WindowLocate", "ii", RunWindowLocate},
    Command{"WindowPrint", "iiti", RunWindowPrint},
    Command{"WindowPutText", "iit", RunWindowPutText},
    Command{"WindowNewLine", "i", RunWindowNewLine},
    Command{"WordLength", "t", RunWordLength},
    Command{"DrawFrame", "iiiiii", RunDrawFrame},
    Command{"PutText", "iiti", RunPutText},
    Command{"PutCentered", "iiiti", RunPutCentered},
    Command{"FillRect", "iiiiii", RunFillRect},
    Command{"PaintRect", "iiiii", RunPaintRect},
    Command{"SaveRect", "iiiii", RunSaveRect},
    Command{"RestoreRect", "iiiii", RunRestoreRect},
    Command{"ConsoleClear", "", RunConsoleClear},
    Command{"ConsoleCursor", "ii", RunConsoleCursor},
    Command{"ConsolePrint", "t", RunConsolePrint},
    Command{"ConsoleNewLine", "", RunConsoleNewLine},
    Command{"ConsoleRead", "k", RunConsoleRead},
};

}  // namespace

// The array lives as long as the program, so the Command pointers FindCommand takes from this span
// stay valid.
std::span<const Command> LibraryCommands() { return kLibraryCommands; }

}  // namespace popwin::script
