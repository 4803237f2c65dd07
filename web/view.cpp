/*
 * Turns a display into flat 32-bit words and describes their layout as JSON, so that a reader
 * outside C++ can index them. The layout is computed from the structs by offsetof and sizeof, so
 * moving a field changes the JSON with it. The two halves meet only in those structs: LayoutJson
 * needs no display and is built once, while FillView rewrites the caller's view from the machine's
 * current state at each call.
 */
#include "web/view.hpp"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "popwin/common/text.hpp"
#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/attribute.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/cp437.hpp"
#include "popwin/screen/glyph_shapes.hpp"

namespace popwin::web {

namespace {

// The page reads each struct as an array of 32-bit words: every field one
// word, no padding between them, the cells straight after the header.
template <class Struct>
constexpr bool AllWords() {
  // Standard layout is what lets offsetof be used on these structs below.
  return std::is_standard_layout_v<Struct> && std::is_trivially_copyable_v<Struct> &&
         sizeof(Struct) % sizeof(std::uint32_t) == 0;
}
static_assert(AllWords<CellView>() && AllWords<ScreenView>() && AllWords<RunView>());

// Byte offset to word index: columns, at byte 4 of ScreenView, is word 1, and cells, after six
// words, is word 6.
constexpr std::size_t WordAt(std::size_t offset) { return offset / sizeof(std::uint32_t); }

struct Entry {
  std::string_view name;
  std::size_t value;
};

// Names go in unescaped, so they must hold no quotes, backslashes or control characters. The
// caller writes the commas between objects.
void AppendObject(std::string& json, std::string_view name, std::initializer_list<Entry> entries) {
  json += '"';
  json += name;
  json += "\":{";
  bool first = true;
  for (const Entry& entry : entries) {
    if (!first) json += ',';
    first = false;
    json += '"';
    json += entry.name;
    json += "\":" + std::to_string(entry.value);
  }
  json += '}';
}

std::string MakeLayoutJson() {
  std::string json = "{";
  AppendObject(json, "screen",
               {{"mode", WordAt(offsetof(ScreenView, mode))},
                {"columns", WordAt(offsetof(ScreenView, columns))},
                {"rows", WordAt(offsetof(ScreenView, rows))},
                {"cursorRow", WordAt(offsetof(ScreenView, cursorRow))},
                {"cursorCol", WordAt(offsetof(ScreenView, cursorCol))},
                {"milliFrameRate", WordAt(offsetof(ScreenView, milliFrameRate))},
                {"cells", WordAt(offsetof(ScreenView, cells))}});
  json += ',';
  AppendObject(json, "cell",
               {{"words", WordAt(sizeof(CellView))},
                {"glyph", WordAt(offsetof(CellView, glyph))},
                {"marks", WordAt(offsetof(CellView, marks))},
                {"foreground", WordAt(offsetof(CellView, foreground))},
                {"background", WordAt(offsetof(CellView, background))}});
  json += ',';
  // These are masks to apply to a cell's marks word, not word positions; 0xFF takes out the
  // character code.
  AppendObject(json, "marks",
               {{"code", 0xFF},
                {"blink", kMarkBlink},
                {"underline", kMarkUnderline},
                {"hidden", kMarkHidden}});
  json += ',';
  AppendObject(json, "run",
               {{"status", WordAt(offsetof(RunView, status))},
                {"outputData", WordAt(offsetof(RunView, outputData))},
                {"outputSize", WordAt(offsetof(RunView, outputSize))},
                {"errorsData", WordAt(offsetof(RunView, errorsData))},
                {"errorsSize", WordAt(offsetof(RunView, errorsSize))},
                {"stoppedAtLine", WordAt(offsetof(RunView, stoppedAtLine))}});
  json += ',';
  // Drawing measures, passed as they are rather than as word positions.
  AppendObject(json, "drawing",
               {{"cellWidth", kCellWidth},
                {"cellHeight", kCellHeight},
                {"baseline", kGlyphBaseline},
                {"underlineTop", kUnderlineTop},
                {"mostShapeRects", kMostShapeRects}});
  return json + '}';
}

// The code fills bits 0 to 7 and the flags start at bit 8, so neither disturbs the other: code 65
// with blink gives 65 + 256 = 321.
std::uint32_t MarksOf(std::uint8_t code, const AttributeMeaning& meaning) {
  std::uint32_t marks = code;
  if (meaning.blink) marks |= kMarkBlink;
  if (meaning.underline) marks |= kMarkUnderline;
  if (meaning.hidden) marks |= kMarkHidden;
  return marks;
}

}  // namespace

// The static string is built at the first call and never changed, so the returned pointer stays
// good for later calls.
const char* LayoutJson() {
  static const std::string json = MakeLayoutJson();
  return json.c_str();
}

void FillView(const Display& display, ScreenView& view) {
  const emu::Machine& machine = display.machine;
  view.mode = machine.Mode();
  view.columns = static_cast<std::uint32_t>(machine.Columns());
  view.rows = static_cast<std::uint32_t>(machine.Rows());
  const ConsolePosition cursor = ConsoleCursor(display);
  // The console counts rows and columns from 1, the view from 0.
  view.cursorRow = static_cast<std::uint32_t>(cursor.row - 1);
  view.cursorCol = static_cast<std::uint32_t>(cursor.col - 1);
  // Thousandths keep the fraction in an integer word: a rate of 59.92 is stored as 59920.
  view.milliFrameRate = static_cast<std::uint32_t>(
      std::lround(emu::FrameRate(emu::AdapterTiming(machine.StatusPort())) * 1000.0));

  // Cells are packed by the mode's own width, not by kMaxColumns: row 2, column 5 is cell 85 with
  // 40 columns and cell 165 with 80. Entries beyond the mode's last cell keep what an earlier call
  // left there.
  std::size_t at = 0;
  for (int row = 0; row < machine.Rows(); ++row) {
    for (int col = 0; col < machine.Columns(); ++col) {
      const ScreenCell cell = machine.CellAt(row, col);
      const AttributeMeaning meaning = DecodeAttribute(CellAttr(cell), machine.Mode());
      view.cells[at++] = CellView{static_cast<std::uint32_t>(Cp437Glyph(CellCode(cell))),
                                  MarksOf(CellCode(cell), meaning), PaletteRgb(meaning.foreground),
                                  PaletteRgb(meaning.background)};
    }
  }
}

}  // namespace popwin::web
