// The library and console commands: each calls the operation of its name
// with the script's arguments in order.
#include <array>
#include <string>

#include "screen/console.hpp"
#include "screen/rect.hpp"
#include "screen/text.hpp"
#include "tools/script/command.hpp"
#include "window/window.hpp"

namespace popwin::script {

namespace {

// The output operations write the selected window back into `win`; a script
// argument is a constant, so the write lands in a copy.
std::int16_t Win(const Arguments& a) { return a[0].number; }

void RunInitWindowTable(const Arguments&, Session&) { InitWindowTable(); }

void RunOpenWindow(const Arguments& a, Session&) {
  OpenWindow(a[0].number, a[1].number, a[2].number, a[3].number, a[4].number, a[5].number,
             a[6].number, a[7].number);
}

void RunTitleWindow(const Arguments& a, Session&) { TitleWindow(a[0].number, a[1].text); }
void RunRemoveWindow(const Arguments&, Session&) { RemoveWindow(); }
void RunClearWindow(const Arguments&, Session&) { ClearWindow(); }

void RunWindowPrintAt(const Arguments& a, Session&) {
  WindowPrintAt(a[0].number, a[1].number, a[2].text);
}

void RunWindowCenter(const Arguments& a, Session&) { WindowCenter(a[0].number, a[1].text); }
void RunWindowLocate(const Arguments& a, Session&) { WindowLocate(a[0].number, a[1].number); }

void RunWindowPrint(const Arguments& a, Session&) {
  std::int16_t win = Win(a);
  WindowPrint(win, a[1].number, a[2].text, a[3].number);
}

void RunWindowPutText(const Arguments& a, Session&) {
  std::int16_t win = Win(a);
  WindowPutText(win, a[1].number, a[2].text);
}

void RunWindowNewLine(const Arguments& a, Session&) {
  std::int16_t win = Win(a);
  WindowNewLine(win);
}

void RunWordLength(const Arguments& a, Session& session) {
  std::int16_t length = 0;
  WordLength(length, a[0].text);
  session.output += "WordLength " + std::to_string(length) + '\n';
}

void RunDrawFrame(const Arguments& a, Session&) {
  DrawFrame(a[0].number, a[1].number, a[2].number, a[3].number, a[4].number, a[5].number);
}

void RunPutText(const Arguments& a, Session&) {
  PutText(a[0].number, a[1].number, a[2].text, a[3].number);
}

void RunPutCentered(const Arguments& a, Session&) {
  PutCentered(a[0].number, a[1].number, a[2].number, a[3].text, a[4].number);
}

void RunFillRect(const Arguments& a, Session&) {
  FillRect(a[0].number, a[1].number, a[2].number, a[3].number, a[4].number, a[5].number);
}

void RunPaintRect(const Arguments& a, Session&) {
  PaintRect(a[0].number, a[1].number, a[2].number, a[3].number, a[4].number);
}

// The buffer is screenSave from the element given: forming it checks that
// index (code 9), and the primitive refuses a rectangle that would run past
// the buffer's end.
void RunSaveRect(const Arguments& a, Session&) {
  SaveRect(a[0].number, a[1].number, a[2].number, a[3].number, screenSave.From(a[4].number));
}

void RunRestoreRect(const Arguments& a, Session&) {
  RestoreRect(a[0].number, a[1].number, a[2].number, a[3].number, screenSave.From(a[4].number));
}

void RunConsoleClear(const Arguments&, Session&) { ConsoleClear(); }
void RunConsoleCursor(const Arguments& a, Session&) { ConsoleLocate(a[0].number, a[1].number); }
void RunConsolePrint(const Arguments& a, Session&) { ConsolePrint(a[0].text); }
void RunConsoleNewLine(const Arguments&, Session&) { ConsoleNewLine(); }

emu::Key NextScriptedKey(void* context) {
  auto& session = *static_cast<Session*>(context);
  if (session.nextKey >= session.keys.size()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
  return session.keys[session.nextKey++];
}

// The line as a script string would show it, but only bytes outside the
// printable range are escaped, so a typed line reads back as typed.
std::string QuotedLine(const std::string& line) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : line) {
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

void RunConsoleRead(const Arguments& a, Session& session) {
  session.keys = a[0].keys;
  session.keys.push_back(emu::Key::Of(emu::Key::Kind::Enter));
  session.nextKey = 0;
  session.machine->SetKeySource(emu::KeySource{NextScriptedKey, &session});
  std::string line;
  (void)ConsoleReadLine(line);
  session.machine->SetKeySource(emu::KeySource{});
  session.output += "line " + QuotedLine(line) + '\n';
}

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

std::span<const Command> LibraryCommands() { return kLibraryCommands; }

}  // namespace popwin::script
