// Decodes bytes into a sequence of library calls with arbitrary 16-bit
// arguments: every text and rectangle primitive, every console service and
// every window operation. A runtime error ends the input as it ends a run; a
// crash, a sanitizer report, a broken guard or a broken promise of an
// operation is a finding.
//
// Input layout, read front to back: one byte picks the operation, then each
// argument takes its bytes (see TakeInt, TakeSelector, TakeText, TakeKeys).
// Past the end every byte reads 0 and the input ends before the next call.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/fresh_library.hpp"
#include "popwin/common/error.hpp"
#include "popwin/inspect.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/dump.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"

namespace popwin::fuzz {

namespace {

// A reader that moves forward only and keeps next_ at or below size_. Running out is no error, so
// the decoders below need no length checks of their own. It holds the caller's pointer rather than
// a copy, so the input must outlive it.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  [[nodiscard]] bool Empty() const { return next_ >= size_; }
  std::uint8_t Byte() { return Empty() ? 0 : data_[next_++]; }
  // The low byte is read in a statement of its own, which fixes the order of the two reads: the
  // bytes 0x34, 0x12 give 0x1234. With one byte left, the high half is 0.
  std::uint16_t Word() {
    const std::uint8_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  // Up to `length` bytes, fewer at the end of the input.
  std::string String(std::size_t length) {
    // The inner min keeps the unsigned subtraction from wrapping. With 5 bytes left and a length
    // of 31, the text gets 5 bytes and next_ ends at size_.
    const std::size_t taken = std::min(length, size_ - std::min(next_, size_));
    std::string text(reinterpret_cast<const char*>(data_ + next_), taken);
    next_ += taken;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

// Values where the checked arithmetic, the offset wrap-around, the screen's
// edges and the save buffer's bounds turn.
constexpr std::array<std::int16_t, 36> kEdges = {std::numeric_limits<std::int16_t>::min(),
                                                 -32767,
                                                 -16385,
                                                 -16384,
                                                 -8001,
                                                 -256,
                                                 -255,
                                                 -129,
                                                 -128,
                                                 -81,
                                                 -80,
                                                 -3,
                                                 -2,
                                                 -1,
                                                 0,
                                                 1,
                                                 2,
                                                 3,
                                                 24,
                                                 25,
                                                 26,
                                                 40,
                                                 41,
                                                 80,
                                                 81,
                                                 127,
                                                 128,
                                                 160,
                                                 255,
                                                 256,
                                                 8000,
                                                 8001,
                                                 16383,
                                                 16384,
                                                 32766,
                                                 std::numeric_limits<std::int16_t>::max()};

// Half the time a value near the screen (-8 to 119), a quarter an edge
// value, a quarter any 16-bit value.
std::int16_t TakeInt(Bytes& in) {
  const std::uint8_t selector = in.Byte();
  if (selector < 0x80) return static_cast<std::int16_t>(selector - 8);
  // The 64 selectors from 0x80 to 0xBF fall on 36 edge values, so the first 28 of them come up
  // twice as often as the rest: 0x80 and 0xA4 both give the smallest 16-bit number.
  if (selector < 0xC0) return kEdges[(selector - 0x80u) % kEdges.size()];
  return static_cast<std::int16_t>(in.Word());
}

// Window numbers, styles, shadow modes, title positions, colours: mostly -1
// to 14, where their meanings lie, sometimes any value.
std::int16_t TakeSelector(Bytes& in) {
  const std::uint8_t selector = in.Byte();
  // The remainder 0 to 15, less 1, gives the range: 0x10 becomes -1 and 0x15 becomes 4. From 0xC0
  // on, TakeInt reads a selector of its own, so such an argument costs two or four bytes in all.
  if (selector < 0xC0) return static_cast<std::int16_t>(selector % 16 - 1);
  return TakeInt(in);
}

// Long texts come from these, so that a text of 32,767 bytes or more costs
// the input two bytes.
const std::array<std::string, 4>& TextPools() {
  // Built on the first call and kept until the process ends. TakeText hands out texts that point
  // into these strings, so they must not change or move once made.
  static const std::array<std::string, 4> pools = [] {
    constexpr std::size_t kPoolLength = 40000;
    std::array<std::string, 4> made{std::string(kPoolLength, ' '), std::string(kPoolLength, 'x'),
                                    std::string(), std::string()};
    while (made[2].size() < kPoolLength) made[2] += "abcde ";
    // The loop adds six characters at a time and stops at 40,002, so the last two are cut off to
    // give this pool the same length as the others.
    made[2].resize(kPoolLength);
    // This pool runs through all 256 byte values again and again, so its texts carry zero bytes,
    // control codes and codes above 127 into the library.
    for (std::size_t k = 0; k < kPoolLength; ++k) made[3].push_back(static_cast<char>(k % 256));
    return made;
  }();
  return pools;
}

// Lengths at and next to turning points: 80 and 160 with a neighbour on each side, 32,767 as the
// largest signed 16-bit number and 32,768 just past it. The last one, 40,000, is a whole pool, so
// no entry may exceed kPoolLength.
constexpr std::array<std::size_t, 12> kLongLengths = {79,  80,   81,   159,   160,   161,
                                                      255, 2000, 4001, 32767, 32768, 40000};

// Mostly up to 31 bytes of the input itself; from selector 0xE0 on, a long
// text from a pool.
Text TakeText(Bytes& in, std::string& storage) {
  const std::uint8_t selector = in.Byte();
  if (selector < 0xE0) {
    // The low five bits are the length, so 0x45 asks for 5 bytes. The text returned points into
    // the caller's storage, which must stay alive and unchanged while the text is in use.
    storage = in.String(selector & 0x1Fu);
    return storage;
  }
  const std::uint8_t shape = in.Byte();
  // One byte picks both pool and length. A shape of 39 has remainder 3, the pool of all byte
  // values, and quotient 9, the length 32,767.
  return Text(TextPools()[shape % 4]).substr(0, kLongLengths[(shape / 4u) % kLongLengths.size()]);
}

// Keys for the line input: optionally a run of up to 600 letters (to reach
// the 255-character limit), then up to 63 keys, one byte each.
std::vector<emu::Key> TakeKeys(Bytes& in) {
  std::vector<emu::Key> keys;
  // The top bit asks for the run of letters and the low six bits count the single keys after it. A
  // shape of 0x85 followed by a word of 300 gives 300 times the letter a, then up to 5 keys.
  const std::uint8_t shape = in.Byte();
  if ((shape & 0x80u) != 0) {
    const std::size_t run = in.Word() % 601u;
    keys.assign(run, emu::Key::Typed('a'));
  }
  // Stopping at the end of the input matters: past it every byte reads 0, and the list would fill
  // up with typed zero codes that the input never held.
  for (std::size_t count = shape & 0x3Fu; count > 0 && !in.Empty(); --count) {
    const std::uint8_t b = in.Byte();
    using Kind = emu::Key::Kind;
    // Of the 256 byte values, 240 type themselves. The last 16 are shared out as four each for
    // Backspace, the left arrow and Escape, three for Enter and one for the end of the input.
    if (b < 0xF0) {
      keys.push_back(emu::Key::Typed(b));
    } else if (b < 0xF4) {
      keys.push_back(emu::Key::Of(Kind::Backspace));
    } else if (b < 0xF8) {
      keys.push_back(emu::Key::Of(Kind::LeftArrow));
    } else if (b < 0xFC) {
      keys.push_back(emu::Key::Of(Kind::Escape));
    } else if (b < 0xFF) {
      keys.push_back(emu::Key::Of(Kind::Enter));
    } else {
      keys.push_back(emu::Key::Of(Kind::EndOfInput));
    }
  }
  return keys;
}

// A buffer of the fuzzer's own for SaveRect and RestoreRect, between guard
// cells: the primitives must stay inside the span they are given.
constexpr std::size_t kLocalGuardCells = 16;
// One less than the number of byte values, so that the remainder in TakeLocalBuffer gives every
// length from 0 to 255.
constexpr std::size_t kLocalCells = 255;
constexpr ScreenCell kLocalGuard = 0x5A5A;
std::array<ScreenCell, kLocalGuardCells + kLocalCells + kLocalGuardCells> localBuffer;

// Fills the middle as well as the guards, so that a RestoreRect that comes before any SaveRect
// finds the same cells on every replay of an input.
void ArmLocalBuffer() { localBuffer.fill(kLocalGuard); }

// Looks at the 16 cells at each end only. The middle is the operations' to change, so nothing can
// be said about it here.
bool LocalGuardsIntact() {
  const auto armed = [](ScreenCell cell) { return cell == kLocalGuard; };
  return std::all_of(localBuffer.begin(), localBuffer.begin() + kLocalGuardCells, armed) &&
         std::all_of(localBuffer.end() - kLocalGuardCells, localBuffer.end(), armed);
}

// The buffer handed out always starts right after the front guard. A length of 0 is possible, so
// the primitives meet an empty buffer too.
CellBuffer TakeLocalBuffer(Bytes& in) {
  return CellBuffer(localBuffer.data() + kLocalGuardCells, in.Byte() % (kLocalCells + 1));
}

// A fill of 32,767 x 32,767 cells is sound but slow: offsets wrap at 64 KiB,
// so every row comes back onto the screen. Rows of the direct fills are
// capped once an input has spent this many visible cells, which keeps an
// input to milliseconds; the few capped calls keep their width and still
// reach the library with at least one row.
constexpr long kCellBudget = 1L << 18;
// What is left for the current input. LLVMFuzzerTestOneInput refills it, since a budget spent by
// one input would otherwise change how the next one draws.
long cellsLeft = kCellBudget;

// Cuts a height to the rows the budget still pays for, then charges them. With the full 262,144
// cells and a width of 80, a height of 32,767 becomes 3,276 and leaves 64 cells. The next fill of
// that width gets a single row and brings the budget to 0.
std::int16_t BudgetedHeight(std::int16_t height, std::int16_t width) {
  // A height or width below 1 goes to the library as it is, since refusing or ignoring it is the
  // library's business. It also keeps the division below from meeting a zero or negative divisor.
  if (height < 1 || width < 1) return height;
  // However wide the rectangle, a row is charged at most two full screens of cells. Without this
  // cap a single very wide row would use up far more of the budget.
  const long perRow = std::min<long>(width, 2L * emu::kScreenRows * emu::kMaxColumns);
  const long rows = std::max<long>(1, std::min<long>(height, cellsLeft / perRow));
  cellsLeft = std::max<long>(0, cellsLeft - rows * perRow);
  return static_cast<std::int16_t>(rows);
}

// Set before each operation runs, so that Broke can name the operation without every check having
// to pass the name along.
const char* currentOperation = "start";

[[noreturn]] void Broke(const char* promise) { Broken(currentOperation, promise); }

// Takes the window number as the call left it and as it was passed in. A number from 1 to
// windowCount must come back unchanged. Any other may be replaced, but only by a level from 0 to
// windowCount, which also makes win fit to index the table afterwards.
void CheckSelected(std::int16_t win, std::int16_t before) {
  if (win < 0 || win > Table().windowCount) Broke("window selection left a level that is not open");
  if (before >= 1 && before <= Table().windowCount && win != before)
    Broke("a valid window number changed");
}

// --- the operations ---

void DoPutText(Bytes& in) {
  // The parts of one declaration are evaluated from left to right, so the row comes before the
  // column in the input. Written as two arguments of one call, the reads would have no fixed
  // order, and an input could mean different things under different compilers. The other
  // operations take their arguments this way for the same reason.
  const std::int16_t row = TakeInt(in), col = TakeInt(in);
  std::string storage;
  const Text text = TakeText(in, storage);
  PutText(row, col, text, TakeInt(in));
}

void DoPutCentered(Bytes& in) {
  const std::int16_t row = TakeInt(in), left = TakeInt(in), right = TakeInt(in);
  std::string storage;
  const Text text = TakeText(in, storage);
  PutCentered(row, left, right, text, TakeInt(in));
}

void DoFillRect(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in), height = TakeInt(in);
  const std::int16_t width = TakeInt(in), code = TakeInt(in), attr = TakeInt(in);
  // The height is cut only after all six arguments have been taken. A spent budget thus changes
  // how much is drawn, but not how the bytes that follow are read.
  FillRect(row, col, BudgetedHeight(height, width), width, code, attr);
}

void DoPaintRect(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in), height = TakeInt(in);
  const std::int16_t width = TakeInt(in), attr = TakeInt(in);
  PaintRect(row, col, BudgetedHeight(height, width), width, attr);
}

void DoSaveRect(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in), height = TakeInt(in);
  const std::int16_t width = TakeInt(in);
  // The offset into screenSave is as arbitrary as the rectangle. A write that lands outside the
  // save buffer shows up in CheckAfter, which looks at that buffer's guards once the operation is
  // over.
  SaveRect(row, col, height, width, Table().screenSave.From(TakeInt(in)));
}

void DoRestoreRect(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in), height = TakeInt(in);
  const std::int16_t width = TakeInt(in);
  RestoreRect(row, col, height, width, Table().screenSave.From(TakeInt(in)));
}

void DoSaveRectLocal(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in), height = TakeInt(in);
  const std::int16_t width = TakeInt(in);
  // The length of the buffer is drawn independently of the rectangle, so it is often too short for
  // it. CheckOperation then looks at the guard cells to see that nothing was written past either
  // end of the array.
  SaveRect(row, col, height, width, TakeLocalBuffer(in));
}

void DoRestoreRectLocal(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in), height = TakeInt(in);
  const std::int16_t width = TakeInt(in);
  // Puts back whatever earlier local saves of this input left in the buffer, or the guard pattern
  // where nothing has been saved yet.
  RestoreRect(row, col, height, width, TakeLocalBuffer(in));
}

void DoConsoleClear(Bytes&) { ConsoleClear(); }

void DoConsoleLocate(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in);
  ConsoleLocate(row, col);
}

void DoConsolePrint(Bytes& in) {
  std::string storage;
  ConsolePrint(TakeText(in, storage));
}

void DoConsoleNewLine(Bytes&) { ConsoleNewLine(); }

// The keys still to be read, shared by the line input, the pop-ups and ReadKey. Each user must
// refill the list and set nextTypedKey back to 0 before it starts reading, or it would go on with
// keys meant for an earlier operation.
std::vector<emu::Key> typedKeys;
std::size_t nextTypedKey = 0;

// After the last key it answers EndOfInput however often it is asked, so a reader that wants more
// keys gets an answer each time. The pointer argument goes unused because the state lives in the
// two variables above.
emu::Key NextTypedKey(void*) {
  if (nextTypedKey >= typedKeys.size()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
  return typedKeys[nextTypedKey++];
}

void DoConsoleReadLine(Bytes& in) {
  typedKeys = TakeKeys(in);
  nextTypedKey = 0;
  CurrentMachine().SetKeySource(emu::KeySource{NextTypedKey, nullptr});
  std::string line = "left over";
  (void)ConsoleReadLine(line);
  // The result of the call is set aside, as both checks concern the line alone and must hold
  // however the reading ended.
  if (line.size() > kMaxLineLength) Broke("a line longer than 255 characters");
  for (const char byte : line) {
    // Codes above 127 are caught whether char is signed or not: signed they are negative and fall
    // below 32, unsigned they lie above 126.
    if (byte < 32 || byte > 126) Broke("a line holds a code outside 32 to 126");
  }
}

void DoUpperCase(Bytes& in) {
  std::string storage;
  const Text text = TakeText(in, storage);
  // Starts with nine characters in it, so that a call which appended to the string instead of
  // replacing it would fail the length check.
  std::string result = "left over";
  UpperCase(text, result);
  if (result.size() != text.size()) Broke("the upper-case copy has another length");
  // Compares each character with a conversion worked out here. A q (113) must become Q (81), while
  // digits, blanks and codes above 127 must come through as they were. The length check above
  // keeps result[k] inside the string.
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char expected =
        text[k] >= 'a' && text[k] <= 'z' ? static_cast<char>(text[k] - 32) : text[k];
    if (result[k] != expected) Broke("the upper-case copy changed more than a to z");
  }
}

void DoResetSession(Bytes&) { ResetSession(); }

void DoSetMode(Bytes& in) {
  const std::uint8_t b = in.Byte();
  constexpr std::array<std::uint8_t, 3> kModes = {emu::kMode40Color, emu::kMode80Color,
                                                  emu::kMode80Mono};
  // Bytes below 0xF0 share the three known modes evenly, 80 values each. The 16 values from 0xF0
  // on are passed as the mode itself, to see what the machine does with a number outside the list.
  CurrentMachine().SetMode(b < 0xF0 ? kModes[b % kModes.size()] : b);
}

void DoDump(Bytes&) {
  const std::string text = DumpTextRows();
  const std::string attrs = DumpAttrRows();
  const auto rows = static_cast<std::size_t>(CurrentMachine().Rows());
  // Counts line ends against the rows of the mode in force at this moment, since an earlier
  // operation may have changed it.
  if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) != rows ||
      static_cast<std::size_t>(std::count(attrs.begin(), attrs.end(), '\n')) != rows) {
    Broke("a dump without one line a row");
  }
}

void DoInitWindowTable(Bytes&) { InitWindowTable(); }

void DoDrawFrame(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in), height = TakeInt(in);
  const std::int16_t width = TakeInt(in), attr = TakeInt(in), style = TakeSelector(in);
  DrawFrame(row, col, BudgetedHeight(height, width), width, attr, style);
}

struct OpenArgs {
  std::int16_t row, col, height, width, attr, style, shadow, explode;
};

OpenArgs TakeOpenArgs(Bytes& in) {
  // Each field is read by a statement of its own. The order of these statements is part of the
  // input format, so swapping two of them would change what saved inputs do.
  OpenArgs args{};
  args.row = TakeInt(in);
  args.col = TakeInt(in);
  args.height = TakeInt(in);
  args.width = TakeInt(in);
  args.attr = TakeInt(in);
  args.style = TakeSelector(in);
  args.shadow = TakeSelector(in);
  args.explode = TakeSelector(in);
  return args;
}

void Open(const OpenArgs& a) {
  OpenWindow(a.row, a.col, a.height, a.width, a.attr, a.style, a.shadow, a.explode);
}

void DoOpenWindow(Bytes& in) {
  Open(TakeOpenArgs(in));
  // Reached only when OpenWindow returned. A run error leaves the operation by exception, here as
  // in the others, and then only the general checks of CheckOperation are made.
  if (Table().windowCount > kMaxWindows - 1) Broke("more than 29 windows open");
}

// Opening a window and removing it at once must give back every cell. Only
// on an 80-column screen: rectangle rows are 160 bytes apart whatever the
// mode, so in 40-column mode a frame piece that starts on another row lands
// between the rows of the covered rectangle, as the primitives define.
void DoOpenThenRemove(Bytes& in) {
  const OpenArgs args = TakeOpenArgs(in);
  const emu::Machine& machine = CurrentMachine();
  // A copy, because the two calls that follow draw on the same screen memory that is compared with
  // it afterwards.
  const std::vector<std::uint8_t> before(machine.Screen().begin(), machine.Screen().end());
  const std::int16_t countBefore = Table().windowCount;
  Open(args);
  RemoveWindow();
  if (Table().windowCount != countBefore) Broke("open then remove changed windowCount");
  const auto after = machine.Screen();
  if (machine.Columns() == emu::kMaxColumns &&
      !std::equal(before.begin(), before.end(), after.begin(), after.end())) {
    Broke("open then remove did not give back the screen");
  }
}

void DoTitleWindow(Bytes& in) {
  const std::int16_t position = TakeSelector(in);
  std::string storage;
  TitleWindow(position, TakeText(in, storage));
}

void DoRemoveWindow(Bytes&) {
  const std::int16_t countBefore = Table().windowCount;
  RemoveWindow();
  // With no window open the count must stay at 0, for which max(0, -1) stands. Otherwise it must
  // drop by exactly one.
  if (Table().windowCount != std::max(0, countBefore - 1))
    Broke("RemoveWindow did not pop one window");
}

void DoClearWindow(Bytes&) { ClearWindow(); }

void DoWindowPrintAt(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in);
  std::string storage;
  WindowPrintAt(row, col, TakeText(in, storage));
}

void DoWindowCenter(Bytes& in) {
  const std::int16_t row = TakeInt(in);
  std::string storage;
  WindowCenter(row, TakeText(in, storage));
}

void DoWindowLocate(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in);
  WindowLocate(row, col);
}

void DoWordLength(Bytes& in) {
  std::string storage;
  const Text text = TakeText(in, storage);
  // Starts at a value the checks below refuse, so a call that left the length untouched would be
  // noticed for an empty text as well as for a longer one.
  std::int16_t length = -1;
  WordLength(length, text);
  if (text.empty() != (length == 0)) Broke("WordLength is 0 exactly for an empty text");
  if (length < 0 || static_cast<std::size_t>(length) > text.size()) {
    Broke("WordLength outside 0 to the text's length");
  }
  // Cut only after the length is known to lie within the text, as a negative one would turn into a
  // huge count in the conversion.
  const Text chunk = text.substr(0, static_cast<std::size_t>(length));
  const bool blanks = !chunk.empty() && chunk.front() == ' ';
  // Two conditions make the run the longest one: its characters are all of one kind, and the
  // character after it, if there is one, is of the other. For "ab  c" the answer must be 2, since
  // "ab" holds no blank and the next character is one.
  if (std::any_of(chunk.begin(), chunk.end(), [&](char c) { return (c == ' ') != blanks; }) ||
      (chunk.size() < text.size() && (text[chunk.size()] == ' ') == blanks)) {
    Broke("WordLength is not the longest run of blanks or of non-blanks");
  }
}

void DoWindowPutText(Bytes& in) {
  std::int16_t win = TakeSelector(in);
  // The number passed in is kept here, because the call may replace win with the level it really
  // used and CheckSelected needs both.
  const std::int16_t before = win, colour = TakeSelector(in);
  std::string storage;
  WindowPutText(win, colour, TakeText(in, storage));
  CheckSelected(win, before);
}

void DoWindowPrint(Bytes& in) {
  std::int16_t win = TakeSelector(in);
  const std::int16_t before = win, colour = TakeSelector(in);
  std::string storage;
  const Text text = TakeText(in, storage);
  const std::int16_t stayOnLine = TakeSelector(in);
  WindowPrint(win, colour, text, stayOnLine);
  CheckSelected(win, before);
  // Only after CheckSelected may win be used as an index. A window 44 columns wide has a lineWidth
  // of 42, so its cursor must end at column 41 or before. Level 0, windows with a lineWidth below
  // 2, and an empty text that stays on its line are exempt.
  const int lineWidth = Table().winWidth[win] - 2;
  if (win > 0 && lineWidth >= 2 && (!text.empty() || stayOnLine == 0) &&
      Table().winCursorCol[win] >= lineWidth) {
    Broke("WindowPrint left the cursor on or past the last interior column");
  }
}

void DoWindowNewLine(Bytes& in) {
  std::int16_t win = TakeSelector(in);
  const std::int16_t before = win;
  WindowNewLine(win);
  CheckSelected(win, before);
  // Unlike the check in DoWindowPrint, this one has no exceptions: it applies to a window of any
  // width, and to level 0 too when that is the level selected.
  if (Table().winCursorCol[win] != 1) Broke("a line advance left the cursor off column 1");
}

// --- beyond the stack ---

// A window's row of the table, to follow it to its new level.
struct RowOf {
  // The nine values the table keeps for a level, which have to travel together when a window
  // changes its place. The defaulted comparison covers all of them, so a value added here is
  // compared without further work.
  std::int16_t row, col, height, width, attr, frame, shadow, cursorRow, cursorCol;
  bool operator==(const RowOf&) const = default;
};

RowOf ReadRowOf(std::int16_t level) {
  const WindowTable& t = Table();
  return RowOf{t.winRow[level],    t.winCol[level],       t.winHeight[level],
               t.winWidth[level],  t.winAttr[level],      t.winFrame[level],
               t.winShadow[level], t.winCursorRow[level], t.winCursorCol[level]};
}

// Level 0 is left out, so the window at level n stands at index n - 1. The checks below count on
// that shift.
std::vector<RowOf> OpenRows() {
  std::vector<RowOf> rows;
  for (std::int16_t level = 1; level <= Table().windowCount; ++level)
    rows.push_back(ReadRowOf(level));
  return rows;
}

// The hidden flags count what they say, and none lies above the top level.
void CheckHidden() {
  const StackState& stack = CurrentSession().windows.stack;
  int hidden = 0;
  // Walks over all the levels, level 0 and those above windowCount included, so that a flag left
  // behind where a window used to be is found as well as a wrong count.
  for (int level = 0; level <= kMaxWindows; ++level) {
    if (stack.winHidden[level] == 0) continue;
    if (level < 1 || level > Table().windowCount) Broke("a level without a window is hidden");
    ++hidden;
  }
  if (hidden != stack.hiddenCount) Broke("the count of hidden windows is off");
}

// The rows from `rows`, rearranged as `order` says (the level each now holds
// comes from), must be the table's.
void CheckOrder(const std::vector<RowOf>& rows, const std::vector<std::size_t>& order) {
  const std::vector<RowOf> now = OpenRows();
  // Comes before the loop because the loop indexes both lists by the same positions, which only
  // exist when the lists are equally long.
  if (now.size() != rows.size()) Broke("the number of open windows changed");
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (!(now[k] == rows[order[k]])) Broke("a table row did not move with its window");
  }
}

void DoRaiseWindow(Bytes& in) {
  const std::int16_t level = TakeSelector(in);
  const std::vector<RowOf> rows = OpenRows();
  RaiseWindow(level);
  std::vector<std::size_t> order(rows.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // Builds the expected order by taking the raised window out and putting it at the end. With four
  // windows and level 2, the indexes 0 1 2 3 become 0 2 3 1. The iterators are valid only for a
  // level from 1 to the window count, so this relies on RaiseWindow having stopped any other level
  // with a run error.
  std::rotate(order.begin() + level - 1, order.begin() + level, order.end());
  CheckOrder(rows, order);
  CheckHidden();
}

void DoLowerWindow(Bytes& in) {
  const std::int16_t level = TakeSelector(in);
  const std::vector<RowOf> rows = OpenRows();
  LowerWindow(level);
  std::vector<std::size_t> order(rows.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // The mirror image of raising: the window goes to the front and those that were below it move up
  // by one. With four windows and level 3, the indexes 0 1 2 3 become 2 0 1 3, and the window
  // above stays put. The level must have been accepted by LowerWindow first.
  std::rotate(order.begin(), order.begin() + level - 1, order.begin() + level);
  CheckOrder(rows, order);
  CheckHidden();
}

void DoMoveWindow(Bytes& in) {
  const std::int16_t level = TakeSelector(in);
  const std::int16_t row = TakeInt(in), col = TakeInt(in);
  std::vector<RowOf> rows = OpenRows();
  MoveWindow(level, row, col);
  // The old table with two values changed is what the new one must look like. The level keeps its
  // place, and the size, colours and cursor of the window must be the same as before.
  RowOf& moved = rows[static_cast<std::size_t>(level - 1)];
  moved.row = row;
  moved.col = col;
  std::vector<std::size_t> order(rows.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  CheckOrder(rows, order);
  CheckHidden();
}

void DoHideWindow(Bytes& in) {
  const std::int16_t level = TakeSelector(in);
  HideWindow(level);
  // The flag is indexed with the level as it came from the input, so this line depends on
  // HideWindow having refused a level that has no window. The same goes for DoShowWindow.
  if (CurrentSession().windows.stack.winHidden[level] == 0) Broke("HideWindow left it shown");
  CheckHidden();
}

void DoShowWindow(Bytes& in) {
  const std::int16_t level = TakeSelector(in);
  ShowWindow(level);
  if (CurrentSession().windows.stack.winHidden[level] != 0) Broke("ShowWindow left it hidden");
  CheckHidden();
}

// Hiding a window and showing it again puts back every window from it up,
// which drops what lay on their shadows alone; a second round must then
// change nothing at all, in any mode.
void DoHideThenShowTwice(Bytes& in) {
  const std::int16_t level = TakeSelector(in);
  const emu::Machine& machine = CurrentMachine();
  // The range is tested before the flag is read, because no library call has judged the level yet
  // at this point.
  const bool wasHidden = level >= 1 && level <= Table().windowCount &&
                         CurrentSession().windows.stack.winHidden[level] != 0;
  const auto round = [&] {
    HideWindow(level);
    ShowWindow(level);
  };
  round();
  const std::vector<std::uint8_t> once(machine.Screen().begin(), machine.Screen().end());
  const std::vector<RowOf> rows = OpenRows();
  round();
  const auto twice = machine.Screen();
  if (!std::equal(once.begin(), once.end(), twice.begin(), twice.end())) {
    Broke("a second round of hide and show changed the screen");
  }
  if (OpenRows() != rows) Broke("a round of hide and show changed the table");
  // Each round ends with the window shown. One that was hidden at the start is hidden again, so
  // the operation leaves it as it found it.
  if (wasHidden) HideWindow(level);
  CheckHidden();
}

// --- the keyboard and the pop-ups ---

constexpr std::array<std::uint16_t, 22> kPopupKeys = {
    KeyEnter,    KeyEscape,   KeyBackspace, KeyTab,      KeyShiftTab, KeyUp,     KeyDown,   KeyLeft,
    KeyRight,    KeyHome,     KeyEnd,       KeyPageUp,   KeyPageDown, KeyInsert, KeyDelete, KeyF1,
    AltKey('f'), AltKey('e'), AltKey('w'),  AltKey('c'), AltKey('o'), KeyPointer};

// The pointer's events for the pop-ups, handed out in batches: a pointer key
// brings the events up to the end of the next batch.
std::vector<PointerEvent> pointerEvents;
std::size_t nextPointerEvent = 0;
// Runs alongside pointerEvents: entry k tells whether event k is the last of its batch. The two
// lists must be filled and cleared together.
std::vector<bool> batchEnds;
bool batchEnded = false;

// Hands out one event a call. After the last of a batch it returns false once and clears the flag,
// so that the next call starts on the next batch. With events A and B, where B ends a batch, and
// then C, the answers are A, B, false, C, false.
bool TakeFuzzedPointer(void*, emu::PointerEvent& event) {
  if (batchEnded || nextPointerEvent >= pointerEvents.size()) {
    batchEnded = false;
    return false;
  }
  event = pointerEvents[nextPointerEvent];
  batchEnded = batchEnds[nextPointerEvent++];
  return true;
}

// Up to 63 keys, one byte each: below 0x80 one of the keys the pop-ups move
// and edit by, else the key that types the byte. Then up to 15 pointer
// events of three bytes each (what it did, its row and column, anywhere
// from a little off the screen to far beyond). Then the end of the keys.
void TypePopupKeys(Bytes& in) {
  // All six variables are cleared because they outlive both the operation and the input. Keys or
  // pointer events that an earlier pop-up left unread would otherwise reach this one.
  typedKeys.clear();
  nextTypedKey = 0;
  pointerEvents.clear();
  batchEnds.clear();
  nextPointerEvent = 0;
  batchEnded = false;
  for (std::size_t count = in.Byte() & 0x3Fu; count > 0 && !in.Empty(); --count) {
    const std::uint8_t b = in.Byte();
    typedKeys.push_back(
        emu::Key::Pressed(b < 0x80 ? kPopupKeys[b % kPopupKeys.size()] : emu::PcKeyWord(b)));
  }
  for (std::size_t count = in.Byte() & 0x0Fu; count > 0 && !in.Empty(); --count) {
    const std::uint8_t what = in.Byte();
    const std::uint8_t row = in.Byte();
    const std::uint8_t col = in.Byte();
    // The remainder by 5 picks the action. A row byte below 0xF0 gives -1 to 26, the others 30,720
    // to 32,640; a column byte gives -1 to 82 or -30,720 to -32,640. Even the extremes fit in 16
    // bits, so the conversions lose nothing.
    pointerEvents.push_back(
        PointerEvent{static_cast<PointerEvent::Action>(what % 5),
                     static_cast<std::int16_t>(row < 0xF0 ? row % 28 - 1 : row * 128),
                     static_cast<std::int16_t>(col < 0xF0 ? col % 84 - 1 : -col * 128)});
    batchEnds.push_back((what & 0x80u) != 0);
  }
  CurrentMachine().SetKeySource(emu::KeySource{NextTypedKey, nullptr});
  CurrentMachine().SetPointerSource(emu::PointerSource{TakeFuzzedPointer, nullptr});
}

bool SameFrame(const FrameChars& a, const FrameChars& b) {
  // Compares field by field, so a character added to FrameChars must be added here too, or a
  // pop-up that changes it would go unnoticed.
  return a.frameTopLeft == b.frameTopLeft && a.frameTopEdge == b.frameTopEdge &&
         a.frameTopRight == b.frameTopRight && a.frameLeftEdge == b.frameLeftEdge &&
         a.frameRightEdge == b.frameRightEdge && a.frameBottomLeft == b.frameBottomLeft &&
         a.frameBottomEdge == b.frameBottomEdge && a.frameBottomRight == b.frameBottomRight;
}

// Runs a pop-up and holds it to its promise: whatever the keys, the screen,
// the window count, the frame characters and the console cursor as it found
// them; and a bad argument refused before anything changed.
template <class Popup>
void ExpectGivenBack(Popup&& popup) {
  // The state is recorded before the pop-up runs, the screen as a full copy. Both ways out, the
  // normal return and the refusal, are then held against the same record.
  const emu::Machine& machine = CurrentMachine();
  const std::vector<std::uint8_t> before(machine.Screen().begin(), machine.Screen().end());
  const std::int16_t countBefore = Table().windowCount;
  const int cursorBefore = CurrentDisplay().consoleCursorCell;
  const FrameChars frameBefore = Frame();
  const auto check = [&](const char* when) {
    const auto after = machine.Screen();
    if (!std::equal(before.begin(), before.end(), after.begin(), after.end())) Broke(when);
    if (Table().windowCount != countBefore) Broke("a pop-up changed windowCount");
    if (CurrentDisplay().consoleCursorCell != cursorBefore) Broke("a pop-up moved the cursor");
    if (!SameFrame(Frame(), frameBefore)) Broke("a pop-up changed the frame characters");
  };
  try {
    popup();
  } catch (const RunErrorThrown& error) {
    // Only this error means that an argument was refused, so only here must everything be
    // unchanged. Any other run error may stop a pop-up halfway, with its window still on the
    // screen.
    if (error.code == ErrorCode::IllegalFunctionCall) check("a refused pop-up changed the screen");
    // Passed on so that LLVMFuzzerTestOneInput counts the operation as stopped and ends the input.
    throw;
  }
  check("a pop-up did not give back the screen");
}

void DoPickList(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in), height = TakeInt(in);
  const std::int16_t width = TakeInt(in), attr = TakeInt(in), barAttr = TakeInt(in);
  const std::int16_t style = TakeSelector(in);
  std::int16_t choice = TakeSelector(in);
  std::string titleStorage, itemStorage;
  const Text title = TakeText(in, titleStorage);
  const Text items = TakeText(in, itemStorage);
  TypePopupKeys(in);
  ExpectGivenBack(
      [&] { PickList(row, col, height, width, attr, barAttr, style, title, items, choice); });
  // Items are separated by bars, so "a|b|c" has two bars and three items, while an empty text has
  // none. The choice may be 0 or the number of an item, whatever value it had on the way in.
  const long count = items.empty() ? 0 : std::count(items.begin(), items.end(), '|') + 1;
  if (choice < 0 || choice > count) {
    Broke("PickList chose an item the list does not have");
  }
}

void DoMessageBox(Bytes& in) {
  std::string titleStorage, textStorage, buttonStorage;
  const Text title = TakeText(in, titleStorage);
  const Text text = TakeText(in, textStorage);
  constexpr std::array<Text, 4> kButtons = {"OK", "OK|Cancel", "Yes|No|Cancel", "a|A|b"};
  const std::uint8_t shape = in.Byte();
  // TakeText runs only for shapes from 0xC0 on. A fixed list costs the input the shape byte alone,
  // which leaves more of it for the keys.
  const Text buttons = shape < 0xC0 ? kButtons[shape % 4] : TakeText(in, buttonStorage);
  std::int16_t choice = TakeSelector(in);
  TypePopupKeys(in);
  ExpectGivenBack([&] { MessageBox(title, text, buttons, choice); });
  // The bound is the same for every list: three buttons, as many as the longest fixed ones have,
  // even when the list came from the input.
  if (choice < 0 || choice > 3) Broke("MessageBox chose a button it does not have");
}

void DoInputBox(Bytes& in) {
  std::string titleStorage, promptStorage, startStorage;
  const Text title = TakeText(in, titleStorage);
  const Text prompt = TakeText(in, promptStorage);
  const std::int16_t maxLength = TakeInt(in);
  // A string of its own, since InputBox edits the text in place, with a second copy below to
  // compare against once it is done.
  std::string text(TakeText(in, startStorage));
  const std::string start = text;
  std::int16_t accepted = -1;
  TypePopupKeys(in);
  ExpectGivenBack([&] { InputBox(title, prompt, maxLength, text, accepted); });
  // Starting from -1, this also catches a call that returns without setting accepted at all.
  if (accepted != 0 && accepted != 1) Broke("InputBox neither accepted nor cancelled");
  if (accepted == 0 && text != start) Broke("a cancelled InputBox changed the text");
  // The starting text may be as long as 40,000 characters. It may come back at that length
  // untouched, but a text that was changed must respect the limit of 255.
  if (text.size() > kMaxLineLength && text != start) Broke("InputBox gave a text too long");
}

// Menus, controls and texts of the shapes the three take, or any text.
constexpr std::array<Text, 4> kMenus = {
    "~File=~New|~Open\tCtrl+O|-|!~Save|~Quit\tAlt+X;~Edit=Cu~t|~Copy;~Help", "~One=!~a|!~b;~Two",
    "~Only=-|-", "~W=~x|~y|~z;~E=~e|~f;~C=~c;~O=~o"};
constexpr std::array<Text, 4> kControls = {
    "input:~Text:20|check:~Whole words|radio:~Where=Here,Everywhere|buttons:OK,Cancel",
    "text:~Look|list:~Colour:3=a,b,c,d,e,f|check:~Shadow|buttons:~OK,~Cancel,~Help",
    "buttons:~W,~E|input::1|list::1=x", "radio:~Frame=a,b,c|input:~Wide:60|buttons:OK"};

void DoMenuBar(Bytes& in) {
  const std::int16_t attr = TakeInt(in), barAttr = TakeInt(in);
  std::string menuStorage;
  const std::uint8_t shape = in.Byte();
  const Text menus = shape < 0xC0 ? kMenus[shape % 4] : TakeText(in, menuStorage);
  std::int16_t menu = TakeSelector(in), item = TakeSelector(in);
  TypePopupKeys(in);
  ExpectGivenBack([&] { MenuBar(attr, barAttr, menus, menu, item); });
  // A menu with item 0 passes, and so do two zeros, but an item without a menu does not. Both
  // numbers go in as arbitrary selectors, so a negative one must not survive the call.
  if (menu < 0 || item < 0 || (menu == 0 && item != 0)) Broke("MenuBar chose what it has not");
}

void DoDialog(Bytes& in) {
  std::string titleStorage, controlStorage, valueStorage;
  const Text title = TakeText(in, titleStorage);
  const std::uint8_t shape = in.Byte();
  const Text controls = shape < 0xC0 ? kControls[shape % 4] : TakeText(in, controlStorage);
  std::string values(TakeText(in, valueStorage));
  const std::string start = values;
  std::int16_t button = -1;
  TypePopupKeys(in);
  ExpectGivenBack([&] { Dialog(title, controls, values, button); });
  // Since button starts at -1, a call that never sets it is caught here. The value 0 stands for a
  // cancelled dialog, which has to leave the values exactly as they were.
  if (button < 0) Broke("Dialog pressed no button and was not cancelled");
  if (button == 0 && values != start) Broke("a cancelled Dialog changed the values");
}

void DoViewText(Bytes& in) {
  const std::int16_t row = TakeInt(in), col = TakeInt(in), height = TakeInt(in);
  const std::int16_t width = TakeInt(in);
  std::int16_t line = TakeInt(in);
  std::string titleStorage, textStorage;
  const Text title = TakeText(in, titleStorage);
  const Text text = TakeText(in, textStorage);
  TypePopupKeys(in);
  ExpectGivenBack([&] { ViewText(title, text, row, col, height, width, line); });
  // The line goes in as any 16-bit number, and even a start of -8 must come back as 1 or more.
  if (line < 1) Broke("ViewText gave a line before the first");
}

// The words come back in the order typed, a waiting key is the next one
// read, and once the keys have run out both say so.
void DoReadKey(Bytes& in) {
  TypePopupKeys(in);
  const std::vector<emu::Key> typed = typedKeys;
  for (const emu::Key& expected : typed) {
    std::int16_t waiting = 0;
    // For about a quarter of the keys KeyWaiting is asked first, to show that it leaves the key in
    // place for the ReadKey that follows. Once the input is used up the byte reads 0, so it is
    // then asked every time.
    if (in.Byte() < 0x40) KeyWaiting(waiting);
    std::uint16_t key = 0;
    ReadKey(key);
    if (key != expected.word) Broke("ReadKey gave another key than was typed");
  }
  // The -1 makes sure that a call which does not set waiting is noticed, as only 0 passes the
  // check below.
  std::int16_t waiting = -1;
  KeyWaiting(waiting);
  std::uint16_t key = 1;
  ReadKey(key);
  if (waiting != 0 || key != NoKey) Broke("keys read after the last one was typed");
}

struct Operation {
  const char* name;
  void (*run)(Bytes& in);
  // When false, the console cursor must be where it was before the operation, whether the
  // operation returned or stopped with a run error.
  bool mayMoveConsoleCursor;
};

// The place in this table is part of the input format: the operation byte is taken modulo its
// size. With 44 entries, byte 45 runs PutCentered. Adding, removing or moving an entry therefore
// gives saved inputs another meaning, and more than 64 entries would make the Tally constructor
// abort at the start.
constexpr auto kOperations = std::to_array<Operation>({
    {"PutText", DoPutText, false},
    {"PutCentered", DoPutCentered, false},
    {"FillRect", DoFillRect, false},
    {"PaintRect", DoPaintRect, false},
    {"SaveRect", DoSaveRect, false},
    {"RestoreRect", DoRestoreRect, false},
    {"SaveRect(local)", DoSaveRectLocal, false},
    {"RestoreRect(local)", DoRestoreRectLocal, false},
    {"ConsoleClear", DoConsoleClear, true},
    {"ConsoleLocate", DoConsoleLocate, true},
    {"ConsolePrint", DoConsolePrint, true},
    {"ConsoleNewLine", DoConsoleNewLine, true},
    {"ConsoleReadLine", DoConsoleReadLine, true},
    {"UpperCase", DoUpperCase, false},
    {"ResetSession", DoResetSession, true},
    {"SetMode", DoSetMode, true},
    {"Dump", DoDump, false},
    {"InitWindowTable", DoInitWindowTable, false},
    {"DrawFrame", DoDrawFrame, false},
    {"OpenWindow", DoOpenWindow, false},
    {"OpenThenRemove", DoOpenThenRemove, false},
    {"TitleWindow", DoTitleWindow, false},
    {"RemoveWindow", DoRemoveWindow, true},
    {"ClearWindow", DoClearWindow, false},
    {"WindowPrintAt", DoWindowPrintAt, false},
    {"WindowCenter", DoWindowCenter, false},
    {"WindowLocate", DoWindowLocate, true},
    {"WordLength", DoWordLength, false},
    {"WindowPutText", DoWindowPutText, false},
    {"WindowPrint", DoWindowPrint, false},
    {"WindowNewLine", DoWindowNewLine, false},
    {"RaiseWindow", DoRaiseWindow, false},
    {"LowerWindow", DoLowerWindow, false},
    {"MoveWindow", DoMoveWindow, false},
    {"HideWindow", DoHideWindow, false},
    {"ShowWindow", DoShowWindow, false},
    {"HideThenShowTwice", DoHideThenShowTwice, false},
    {"PickList", DoPickList, false},
    {"MessageBox", DoMessageBox, false},
    {"InputBox", DoInputBox, false},
    {"MenuBar", DoMenuBar, false},
    {"Dialog", DoDialog, false},
    {"ViewText", DoViewText, false},
    {"ReadKey", DoReadKey, false},
});

// Drawn from the table at compile time, so the names in the tally cannot get out of step with the
// operations. The tally keeps only a span over this array, which must therefore last as long as
// the program.
constexpr std::array<const char*, kOperations.size()> kNames = [] {
  std::array<const char*, kOperations.size()> names{};
  for (std::size_t op = 0; op < kOperations.size(); ++op) names[op] = kOperations[op].name;
  return names;
}();

Tally tally(kNames);

bool SamePosition(const ConsolePosition& a, const ConsolePosition& b) {
  return a.row == b.row && a.col == b.col;
}

// The checks that hold for every operation, made after a run error as well as after a normal
// return. The guards come first, ahead of the cursor.
void CheckOperation(const Operation& operation, const ConsolePosition& before) {
  CheckAfter(operation.name);
  if (!LocalGuardsIntact()) Broken(operation.name, "a write landed outside the local buffer");
  const ConsolePosition cursor = ConsoleCursor();
  const emu::Machine& machine = CurrentMachine();
  // Measured against the machine as it is now, not as it was before the operation, because
  // DoSetMode and DoResetSession may have changed the number of columns.
  if (cursor.row < 1 || cursor.row > machine.Rows() || cursor.col < 1 ||
      cursor.col > machine.Columns()) {
    Broken(operation.name, "the console cursor is off the screen");
  }
  if (!operation.mayMoveConsoleCursor && !SamePosition(cursor, before)) {
    Broken(operation.name, "the console cursor moved");
  }
}

}  // namespace

}  // namespace popwin::fuzz

// libFuzzer calls this once before the first input. The run error handler has to be in place by
// then, because the loop below ends an input by catching RunErrorThrown. Making the text pools
// here keeps their cost out of the first input that uses one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  popwin::fuzz::ThrowRunErrors();
  popwin::fuzz::tally.PrintAtExit();
  (void)popwin::fuzz::TextPools();
  return 0;
}

// Runs one input from a fresh start: the library, the local buffer and the cell budget are set
// back, so that a finding can be replayed from its bytes alone. Each turn of the loop then picks
// an operation, runs it, counts the outcome and checks what must hold after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace popwin;
  using namespace popwin::fuzz;
  (void)FreshLibrary();
  ArmLocalBuffer();
  cellsLeft = kCellBudget;
  Bytes in(data, size);
  // Asked only between operations, so one whose arguments run out still runs, on zero bytes. An
  // input of the single byte 0 calls PutText with row, column and attribute -8 and an empty text.
  while (!in.Empty()) {
    const std::size_t op = in.Byte() % kOperations.size();
    const Operation& operation = kOperations[op];
    // Taken anew for each operation, since an earlier one in the same input may have moved the
    // cursor rightfully.
    const ConsolePosition before = ConsoleCursor();
    currentOperation = operation.name;
    try {
      operation.run(in);
    } catch (const RunErrorThrown&) {
      // A runtime error ends the run; the next input starts afresh.
      tally.Stopped(op);
      // A run error is an accepted outcome, but it must not leave a broken guard, disabled
      // interrupts or a misplaced cursor behind.
      CheckOperation(operation, before);
      return 0;
    }
    tally.Returned(op);
    CheckOperation(operation, before);
  }
  return 0;
}
