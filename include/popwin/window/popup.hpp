// Pop-ups built from windows: a pick list, a message box, an input box, a
// menu bar with pull-down menus, a dialog of several controls and a text
// viewer.
// Each opens its window on top of the stack, reads keys until a choice is
// made or the pop-up is cancelled, and removes its window again, so that on
// return the screen (characters and attributes), the window table's open
// levels, the frame characters and the console cursor are exactly as before,
// whatever keys were typed. Keys come from ReadKey; once they run out a
// pop-up is cancelled as by Escape. Integers are signed 16-bit and passed by
// reference. A bad argument stops with code 5 (illegal function call) before
// anything is drawn; the pop-ups need an 80-column mode and stop with code 5
// in the 40-column one, where windows do not give back what they cover. A
// pop-up opened while 29 windows are open stops as OpenWindow does (code 9).
// Nothing is allocated beyond what `text` of InputBox needs.
#pragma once

#include <cstdint>
#include <string>

#include "popwin/common/text.hpp"
#include "popwin/window/session.hpp"

namespace popwin {

// The colours of the message box and the input box: black on light grey,
// the focused button and the edit field bright white on blue.
inline constexpr std::int16_t PopupAttr = 0x70;
inline constexpr std::int16_t PopupFocusAttr = 0x1F;

// Opens a window of the given geometry, attribute and frame style, drawn at
// once and without a shadow, with `title` centred on its top frame line
// (cut to width - 4 characters), and lists `items` (separated by '|') one per
// interior row, each after one blank and cut at the frame; a bar in barAttr
// covers the current item's row. The bar starts on item `choice` when that
// names an item, else on the first. Up and Down move the bar one item, Home
// and End to the first and last, PgUp and PgDn by the number of interior
// rows, stopping at the first and last item; the list scrolls to keep the bar
// in view. A character key moves the bar to the next item that begins with
// it, letters of either case alike, wrapping round to the first item; an item
// of 0 characters begins with nothing. Enter makes `choice` the current
// item's number (from 1), Escape makes it 0. An empty `items` is a list of
// no items: no bar, and Enter and Escape both give 0.
// Stops with code 5 for a height or width below 3, a window not wholly on
// the screen, or more than 32767 items.
void PickList(Session& session, const std::int16_t& row, const std::int16_t& col,
              const std::int16_t& height, const std::int16_t& width, const std::int16_t& attr,
              const std::int16_t& barAttr, const std::int16_t& frameStyle, const Text& title,
              const Text& items, std::int16_t& choice);
void PickList(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
              const std::int16_t& width, const std::int16_t& attr, const std::int16_t& barAttr,
              const std::int16_t& frameStyle, const Text& title, const Text& items,
              std::int16_t& choice);

// Shows `text` in a double-framed window centred on the screen, in
// PopupAttr with a shadow to the lower right, word-wrapped as WindowPrint
// wraps window output, one blank column inside each side of the frame; the
// window is as wide as the widest of the wrapped text, the buttons and the
// title need, and at most 60 columns; `title` is centred on the top frame
// line, cut to fit. A text that needs more than 19 rows shows its first 19.
// Under the text, a row of one to three buttons (`buttons` separated by '|',
// such as "OK", "OK|Cancel", "Yes|No|Cancel"); the focus starts on button
// `choice` when that names one, else on the first. Left and Shift-Tab move
// the focus to the button before, Right and Tab to the one after, both
// wrapping round; Enter makes `choice` the focused button's number (from 1);
// a key of a button's first character chooses at once the first button that
// begins with it, letters of either case alike; Escape makes `choice` 0.
// Stops with code 5 for no button, more than three, an empty one, or
// buttons too wide for the window.
void MessageBox(Session& session, const Text& title, const Text& text, const Text& buttons,
                std::int16_t& choice);
void MessageBox(const Text& title, const Text& text, const Text& buttons, std::int16_t& choice);

// Shows `prompt` (cut to fit) above an edit field of up to `maxLength`
// characters in a double-framed window centred on the screen, in PopupAttr
// with a shadow to the lower right and the field in PopupFocusAttr; `title`
// is centred on the top frame line. The window is as wide as the prompt,
// the title and the field need, at most 60 columns; a field wider than that
// scrolls sideways to keep the cursor in view. The field starts with `text`
// (its first maxLength characters) and the cursor behind it, and the console
// cursor shows where typing goes. A character key (any code but 0 to 31
// and 127) is put in at the cursor, or over the character under it after
// Ins, while the field has room; Left, Right, Home and End move the cursor;
// Backspace deletes the character before it and Del the one under it; Ins
// switches between putting in and typing over. Enter makes `text` the field
// and `accepted` 1; Escape leaves `text` as it was and makes `accepted` 0.
// Stops with code 5 for a maxLength below 0 or above 255.
void InputBox(Session& session, const Text& title, const Text& prompt,
              const std::int16_t& maxLength, std::string& text, std::int16_t& accepted);
void InputBox(const Text& title, const Text& prompt, const std::int16_t& maxLength,
              std::string& text, std::int16_t& accepted);

// A menu bar across row 1 in `attr`, its titles from column 2 with a blank
// on each side, and pull-down menus under them, framed single in `attr` with
// a shadow. `menus` is menus separated by ';', each "Title=Entry|Entry|...";
// a title without '=' (or with nothing after it) is chosen by itself. In a
// title or an entry, '~' before a character makes it the hotkey, drawn with
// the foreground's intensity bit set; an entry "-" is a separator line, one
// beginning with '!' is drawn in dark grey and never chosen, and text after a
// tab character is its shortcut, drawn right-aligned. The bar in `barAttr`
// covers the highlighted title, and the entry under it in the open menu.
// The call starts on the bar with the first title highlighted and no menu
// open. On the bar, Left and Right move round the titles, Enter or Down
// opens the highlighted one, a title's hotkey (either case) or Alt with it
// opens that one, and Escape ends the call. In an open menu, Up and Down
// move over the entries that can be chosen (round the ends), Left and Right
// open the neighbouring menu, Alt with a title's hotkey opens that one,
// Enter or an entry's hotkey (either case) chooses, and Escape closes the
// menu back to the bar. `menu` and `item` become the chosen title's number
// and entry's number (from 1, counting every entry but separators; item 0
// for a title chosen by itself), both 0 when nothing was chosen. Stops with
// code 5 for no menus, more titles than the bar holds, or a menu of more
// than 22 entries or wider than the screen.
void MenuBar(Session& session, const std::int16_t& attr, const std::int16_t& barAttr,
             const Text& menus, std::int16_t& menu, std::int16_t& item);
void MenuBar(const std::int16_t& attr, const std::int16_t& barAttr, const Text& menus,
             std::int16_t& menu, std::int16_t& item);

// A dialog: a double-framed window centred on the screen, in PopupAttr with
// a shadow, `title` centred on its top frame line, holding the controls that
// `controls` describes ('|'-separated), top to bottom with a blank row above
// a row of buttons:
//   text:Words              a line of text
//   input:Label:width       the label, then an edit field of `width` cells
//                           for up to 255 characters, edited as InputBox's
//   check:Label             "[X] Label" or "[ ] Label"; Space toggles it
//   radio:Label=One,Two     the label, then a row "( ) One" for each choice,
//                           the chosen one marked; Up, Down and Space choose
//                           round the group
//   list:Label:height=A,B   the label, then `height` rows of entries with a
//                           bar on the chosen one and a scroll bar; Up, Down,
//                           PgUp, PgDn, Home and End move the bar
//   buttons:OK,Cancel       a centred row of buttons; Space presses the
//                           focused one, Left and Right move along the row
// '~' marks a hotkey in a label or button, as in MenuBar. The focus starts on
// the first control that takes it; Tab and Shift-Tab move it round them in
// order, each button a stop of its own, and the console cursor shows where
// it is. Alt with a hotkey moves the focus there and toggles a check box or
// presses a button. Enter presses the focused button, or the first button of
// the dialog (drawn in PopupFocusAttr, as a focused button is) when the focus
// is on no button and in no list. `values` comes in as the starting values
// ('|'-separated, one per input, check box, radio group and list in order; a
// missing or unreadable one starts empty, unchecked or on the first choice)
// and, when a button is pressed, goes out as the chosen ones: the input's
// text, 1 or 0, the choice's number from 1. `button` becomes the number of
// the button pressed (from 1, counting every button of the dialog), or 0 on
// Escape, which leaves `values` as it came. Stops with code 5 for a control
// of an unknown kind or not well formed, a dialog without a button, or one
// that does not fit on the screen (74 columns and 19 rows of controls).
void Dialog(Session& session, const Text& title, const Text& controls, std::string& values,
            std::int16_t& button);
void Dialog(const Text& title, const Text& controls, std::string& values, std::int16_t& button);

// Shows `text` in a single-framed window of the given geometry, in
// PopupAttr with a shadow, `title` centred on its top frame line. Each line
// of the text (up to a line end, 0x0A) is wrapped at blanks as WindowPrint
// wraps window output, one blank column inside each side of the frame; an
// empty line is a blank row. The right frame line is a scroll bar (arrows at
// its ends, the thumb along a track between), and the bottom frame line
// shows " line/lines ", the line on the first row and the number of lines.
// Up and Down scroll one line, PgUp and PgDn by the interior's rows, Home and
// End to the first and the last page; Escape or Enter closes it. `line`
// comes in as the line to show first (moved into range) and goes out as the
// first line shown when it closed; the form without it starts on line 1.
// Stops with code 5 for a height below 3, a width below 5, a window not
// wholly on the screen or a text of more than 32767 lines.
void ViewText(Session& session, const Text& title, const Text& text, const std::int16_t& row,
              const std::int16_t& col, const std::int16_t& height, const std::int16_t& width,
              std::int16_t& line);
void ViewText(const Text& title, const Text& text, const std::int16_t& row, const std::int16_t& col,
              const std::int16_t& height, const std::int16_t& width, std::int16_t& line);
void ViewText(Session& session, const Text& title, const Text& text, const std::int16_t& row,
              const std::int16_t& col, const std::int16_t& height, const std::int16_t& width);
void ViewText(const Text& title, const Text& text, const std::int16_t& row, const std::int16_t& col,
              const std::int16_t& height, const std::int16_t& width);

}  // namespace popwin
