// What the three pop-ups share: what they put back besides the screen, the
// checks that come before anything is drawn, '|'-separated lists, and rows
// written padded and cut so that nothing lands outside a window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "popwin/common/text.hpp"
#include "popwin/window/session.hpp"

namespace popwin::popup {

inline constexpr char kSeparator = '|';
// The screen the pop-ups lay themselves out on; RequireEightyColumns sees to
// it.
inline constexpr std::int16_t kScreenRows = kTextRows;
inline constexpr std::int16_t kScreenColumns = kTextColumns;

// RemoveWindow gives back the cells; this keeps the rest a pop-up changes on
// its way: the frame characters its frame sets and the console cursor it
// places on its focus.
class Keeper {
 public:
  explicit Keeper(Session& session);
  void PutBack() const;

 private:
  Session& session_;
  FrameChars frame_;
  int consoleCursorCell_;
};

// Stops with code 5 unless the screen has 80 columns: in the 40-column mode a
// rectangle's rows lie 160 bytes apart, and a window would not give back all
// it covers.
void RequireEightyColumns(const Session& session);

// Stops with code 5 unless the rectangle lies wholly on the 80 x 25 screen.
void RequireOnScreen(std::int16_t row, std::int16_t col, std::int16_t height, std::int16_t width);

// Walks a '|'-separated list front to back. An empty list has no items; "|"
// has two of 0 characters.
class ListWalker {
 public:
  explicit ListWalker(Text list, char separator = kSeparator)
      : rest_(list), separator_(separator), done_(list.empty()) {}
  // The next item, false after the last.
  bool Next(Text& item);

 private:
  Text rest_;
  char separator_;
  bool done_;
};

// The number of items; more than 32767 stops with code 5.
[[nodiscard]] std::int16_t CountItems(Text list, char separator = kSeparator);

// The item `number` (from 1) of a list of at least that many.
[[nodiscard]] Text ItemOf(Text list, std::int16_t number, char separator = kSeparator);

// Letters of either case alike, every other code as it is.
[[nodiscard]] bool SameCharacter(std::uint8_t a, std::uint8_t b);

// Writes `text` at a position of the top window, cut or padded with blanks to
// exactly `width` cells, in the window's attribute; a width below 1 writes
// nothing. At most one screen row wide.
void PrintPadded(Session& session, std::int16_t row, std::int16_t col, Text text,
                 std::int16_t width);

// The title as it fits between a window's corners with a frame cell left on
// each side: its first width - 4 characters.
[[nodiscard]] Text FittedTitle(Text title, std::int16_t width);

// Places the console cursor on a cell of the top window; the Keeper puts it
// back.
void PointAt(Session& session, std::int16_t row, std::int16_t col);

// A label with its hotkey: `~` before a character makes that character the
// hotkey, and is not drawn; only the first `~` that has a character after it
// counts. `rest` begins with the hotkey when there is one.
struct Label {
  Text before;
  Text rest;
  bool hasHotkey = false;

  [[nodiscard]] std::int16_t Length() const;
  // The hotkey in lower case, 0 for a label without one.
  [[nodiscard]] std::uint8_t Hotkey() const;
  // Whether `key` is the hotkey typed as its character (either case), and
  // whether it is Alt with the hotkey.
  [[nodiscard]] bool TypedBy(std::uint16_t key) const;
  [[nodiscard]] bool AltedBy(std::uint16_t key) const;
};
[[nodiscard]] Label LabelOf(Text marked);

// The attribute a hotkey is drawn in: the foreground's intensity bit set.
[[nodiscard]] std::int16_t HotkeyAttr(std::int16_t attr);

// The attribute of what cannot be chosen: dark grey on the background.
[[nodiscard]] std::int16_t DimAttr(std::int16_t attr);

// Writes a label at a screen position, at most `room` cells of it, in attr
// with its hotkey in HotkeyAttr(attr) when `showHotkey`; gives the cells
// written.
std::int16_t PutLabel(Session& session, std::int16_t row, std::int16_t col, const Label& label,
                      std::int16_t attr, std::int16_t room, bool showHotkey = true);

// A vertical scroll bar of `length` cells from the screen cell (row, col)
// down: an arrow at each end when it has room for them and a track between,
// with the thumb where `position` (0 to positions - 1) lies along it.
void DrawScrollBar(Session& session, std::int16_t row, std::int16_t col, std::int16_t length,
                   int position, int positions, std::int16_t attr);

// Where a screen cell lies in the top window, as WindowPrintAt counts: the
// interior from row 1, column 1, the frame lines row or column 0 and the
// last. False for a cell outside the window and its frame.
[[nodiscard]] bool CellInTop(const Session& session, std::int16_t row, std::int16_t col,
                             std::int16_t& windowRow, std::int16_t& windowCol);

// The top window's interior cell (row, col) as a screen row and column.
[[nodiscard]] std::int16_t ScreenRowOf(const Session& session, std::int16_t row);
[[nodiscard]] std::int16_t ScreenColOf(const Session& session, std::int16_t col);

}  // namespace popwin::popup
