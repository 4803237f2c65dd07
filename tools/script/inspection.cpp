// The inspection commands: the screen as text and attributes, single cells,
// the window table, the save buffer and the console cursor; echo, the BIOS
// trace and the video mode.
#include <array>
#include <cstdio>
#include <string>

#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/dump.hpp"
#include "popwin/window/table.hpp"
#include "tools/script/command.hpp"
#include "tools/script/lexer.hpp"

namespace popwin::script {

namespace {

// Lowercase hex, padded with zeros to at least `digits`: 7 with two digits gives 07. The buffer
// holds seven digits and the terminator, and the callers here ask for two or four.
std::string Hex(unsigned value, int digits) {
  std::array<char, 8> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%0*x", digits, value);
  return buffer.data();
}

void RunShow(const Arguments&, ScriptState& state) { state.output += DumpTextRows(); }
void RunAttrs(const Arguments&, ScriptState& state) { state.output += DumpAttrRows(); }

void RunCell(const Arguments& a, ScriptState& state) {
  const std::int16_t row = a[0].number;
  const std::int16_t col = a[1].number;
  const Machine& machine = *state.machine;
  // Scripts count rows and columns from 1 and the machine from 0, so cell 1 1 reads CellAt(0, 0).
  // The limits are asked of the machine because they depend on the video mode.
  if (row < 1 || row > machine.Rows() || col < 1 || col > machine.Columns()) {
    throw ScriptError{"cell " + std::to_string(row) + ' ' + std::to_string(col) +
                      " is off the screen"};
  }
  const ScreenCell cell = machine.CellAt(row - 1, col - 1);
  state.output += "cell " + std::to_string(row) + ' ' + std::to_string(col) +
                  " ch=" + Hex(CellCode(cell), 2) + " attr=" + Hex(CellAttr(cell), 2) + '\n';
}

// Prints every level from kFirst to kLast whatever windowCount says, so the number of lines is the
// same for any table and the values held in levels beyond the count can be seen too.
void RunTable(const Arguments&, ScriptState& state) {
  std::string& out = state.output;
  out += "windowCount " + std::to_string(Table().windowCount) + '\n';
  for (int level = LevelArray::kFirst; level <= LevelArray::kLast; ++level) {
    const auto field = [&](const char* name, const LevelArray& values) {
      out += ' ';
      out += name;
      out += ' ';
      out += std::to_string(values[level]);
    };
    out += "level " + std::to_string(level);
    field("row", Table().winRow);
    field("col", Table().winCol);
    field("height", Table().winHeight);
    field("width", Table().winWidth);
    field("attr", Table().winAttr);
    field("frame", Table().winFrame);
    field("shadow", Table().winShadow);
    field("saveOffset", Table().winSaveOffset);
    field("cursorRow", Table().winCursorRow);
    field("cursorCol", Table().winCursorCol);
    out += '\n';
  }
}

// The whole run is checked before anything is printed, so a request that
// reaches past the buffer prints no partial line.
void RunSave(const Arguments& a, ScriptState& state) {
  const std::int16_t first = a[0].number;
  const std::int16_t count = a[1].number;
  // Refused before the casts below, where -1 would become a huge count and end as a runtime error
  // instead of a script error.
  if (count < 0) throw ScriptError{"save count must not be negative"};
  const std::span<const ScreenCell> run = Table().screenSave.From(first);
  // `run` reaches from `first` to the buffer's end, so with ten cells left a count of 10 passes
  // and 11 fails. A count of 0 passes too and prints an empty line.
  if (static_cast<std::size_t>(count) > run.size()) RunError(ErrorCode::SubscriptOutOfRange);
  std::string line;
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    if (k > 0) line += ' ';
    line += Hex(run[k], 4);
  }
  state.output += line + '\n';
}

void RunCursor(const Arguments&, ScriptState& state) {
  const ConsolePosition cursor = ConsoleCursor();
  state.output += "cursor " + std::to_string(cursor.row) + ' ' + std::to_string(cursor.col) + '\n';
}

void RunEcho(const Arguments& a, ScriptState& state) { state.output += a[0].text + '\n'; }
// Only flips the flag. The observer itself is set for the whole run by WatchBios, and
// TraceBiosCall drops its calls while the flag is off.
void RunTrace(const Arguments& a, ScriptState& state) { state.tracing = a[0].on; }

void RunMode(const Arguments& a, ScriptState& state) {
  const std::int16_t mode = a[0].number;
  // Compared at full width, before the cast to a byte: 259 would be cut to 3 and pass. That `mode`
  // comes first in the script is checked by RunLine.
  if (mode != emu::kMode40Color && mode != emu::kMode80Color && mode != emu::kMode80Mono) {
    throw ScriptError{"mode must be 1, 3 or 7"};
  }
  state.machine->SetMode(static_cast<std::uint8_t>(mode));
}

// Get-mode passes nothing but AX that matters; every other call shows all
// four registers, as they were passed in.
void TraceBiosCall(void* context, const emu::Registers& registers) {
  auto& state = *static_cast<ScriptState*>(context);
  if (!state.tracing) return;
  std::string line = "int10 ax=" + Hex(registers.ax, 4);
  if (emu::High(registers.ax) != emu::kBiosGetMode) {
    line += " bx=" + Hex(registers.bx, 4) + " cx=" + Hex(registers.cx, 4) +
            " dx=" + Hex(registers.dx, 4);
  }
  // Goes to the same output as the commands' own lines, so a call appears in the order it
  // happened, ahead of anything its command prints afterwards.
  state.output += line + '\n';
}

// Uses the same letters as the library commands, with o for a bare on or off, which fills the
// argument's `on`.
constexpr std::array kInspectionCommands = {
    Command{"show", "", RunShow},   Command{"attrs", "", RunAttrs},
    Command{"cell", "ii", RunCell}, Command{"table", "", RunTable},
    Command{"save", "ii", RunSave}, Command{"cursor", "", RunCursor},
    Command{"echo", "t", RunEcho},  Command{"trace", "o", RunTrace},
    Command{"mode", "i", RunMode},
};

}  // namespace

std::span<const Command> InspectionCommands() { return kInspectionCommands; }

// The machine keeps a pointer to `state`, whose `machine` must be set before this call. The state
// has to outlive the observer, so RunScript removes it before returning.
void WatchBios(ScriptState& state) { state.machine->SetBiosObserver(TraceBiosCall, &state); }

}  // namespace popwin::script
