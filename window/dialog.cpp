/*
 * Runs a modal form in a centred window: a text description is parsed into controls, the caller's
 * values are filled in, and a loop draws, reads a key and acts on it until a button is pressed or
 * the form is cancelled. The state lives in one Form, which parsing builds and the key and pointer
 * handlers then change. Parsing has to come first, since it sets the sizes, rows and focus stops
 * that the rest index by. The handlers share one result code: a positive number is a button, 0 a
 * cancel, and -1 means carry on.
 */
#include <algorithm>
#include <array>
#include <charconv>

#include "popwin/common/checked.hpp"
#include "popwin/common/error.hpp"
#include "popwin/screen/keyboard.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "popwin/window.hpp"
#include "window/edit_field.hpp"
#include "window/popup_parts.hpp"

namespace popwin {

namespace {

// A control is written as its kind, a colon and the rest, as in input:Name:20, list:Files:5=a,b,c
// or buttons:OK,Cancel.
constexpr char kKindEnd = ':';
constexpr char kChoicesStart = '=';
constexpr char kChoiceSeparator = ',';
// The frame, and a blank column on either side of the controls.
constexpr std::int16_t kSideCells = 4;
constexpr std::int16_t kMaxBoxWidth = 78;
constexpr std::int16_t kMaxContentWidth = kMaxBoxWidth - kSideCells;
// The frame rows and a blank row above and below the controls; the shadow
// takes the screen's last row.
constexpr std::int16_t kRowsBesideControls = 4;
constexpr std::int16_t kMaxContentRows = popup::kScreenRows - 1 - kRowsBesideControls;
// Rows and columns of controls count inside the frame, so starting both at 2 leaves row 1 and
// column 1 blank.
constexpr std::int16_t kFirstRow = 2;
constexpr std::int16_t kContentCol = 2;
// A control takes at least one row, so the rows that fit also bound the number of controls.
constexpr std::size_t kMaxControls = static_cast<std::size_t>(kMaxContentRows);
// Buttons of one character take 5 cells and a gap of 2.
constexpr std::size_t kMaxStops = kMaxControls + (kMaxContentWidth + 2) / 7;
// "[X] " before a check box's label, "  (•) " before a radio button's, and a
// blank on either side of a list's entries and its scroll bar.
constexpr std::int16_t kCheckCells = 4;
constexpr std::int16_t kRadioCells = 6;
constexpr std::int16_t kListCells = 3;
// Two brackets with a blank inside each, so a button labelled OK takes 6 cells.
constexpr std::int16_t kButtonFrame = 4;
constexpr std::int16_t kButtonGap = 2;
constexpr std::uint8_t kRadioMark = 0x07;

enum class Kind : std::uint8_t { Label, Input, Check, Radio, List, Buttons };

struct Control {
  Kind kind = Kind::Label;
  popup::Label label;
  // A radio group's, a list's or a button row's choices, ','-separated.
  Text choices;
  std::int16_t count = 0;
  std::int16_t row = 0;   // the control's first row in the window
  std::int16_t rows = 1;  // and how many it takes
  std::int16_t width = 0;
  // A check box's 1 or 0; a radio group's or a list's choice, from 1.
  std::int16_t value = 0;
  // A list's rows of entries, and its entry on the first of them.
  std::int16_t listRows = 0;
  // Moves together with value so that the chosen entry stays within the listRows rows that start
  // here; StartValues and MoveInList both keep to this.
  std::int16_t top = 1;
  // The number of a button row's first button among all the dialog's.
  std::int16_t firstButton = 0;
  popup::Field field;
  std::int16_t fieldCol = 0;

  // StartValues and GiveValues both go by this test, so the nth value taken in and the nth given
  // back belong to the same control.
  [[nodiscard]] bool HasValue() const {
    return kind == Kind::Input || kind == Kind::Check || kind == Kind::Radio || kind == Kind::List;
  }
};

// A place the focus can be: a control, and for a button row one button.
struct Stop {
  std::int16_t control = 0;
  // Stays 0 when the stop is a whole control, which is how the handlers tell the two sorts apart.
  std::int16_t button = 0;  // from 1
};

// Once ReadControls returns there is at least one stop and defaultStop is a valid index; Focused
// and ArmedButton rely on that. The focus begins at stop 0, which is a button if no other control
// that can take the focus comes before it.
struct Form {
  std::array<Control, kMaxControls> controls{};
  std::int16_t count = 0;
  std::array<Stop, kMaxStops> stops{};
  std::int16_t stopCount = 0;
  std::int16_t focus = 0;  // index into stops
  std::int16_t contentWidth = 0;
  std::int16_t contentRows = 0;
  // The first button, which Enter presses when the focus is on no button.
  std::int16_t defaultStop = -1;

  Control& At(std::int16_t index) { return controls[static_cast<std::size_t>(index)]; }
  [[nodiscard]] const Stop& Focused() const { return stops[static_cast<std::size_t>(focus)]; }
  Control& FocusedControl() { return At(Focused().control); }
};

[[noreturn]] void Refuse() { RunError(ErrorCode::IllegalFunctionCall); }

// The whole text must be a number: an empty text fails in from_chars, 12x leaves characters over,
// and 0 or a negative number is below the range. The upper limit also makes the narrowing cast
// lossless.
std::int16_t NumberOf(Text digits) {
  int number = 0;
  const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number);
  if (error != std::errc{} || end != digits.end() || number < 1 || number > kMaxContentRows * 4) {
    Refuse();
  }
  return static_cast<std::int16_t>(number);
}

// Measures the characters as written and refuses more than 74, so the cast cannot overflow.
// ReadControl also calls it just for that check and drops the result.
std::int16_t LengthOf(Text text) {
  if (text.size() > static_cast<std::size_t>(kMaxContentWidth)) Refuse();
  return static_cast<std::int16_t>(text.size());
}

std::int16_t WidestChoice(Text choices) {
  popup::ListWalker walker(choices, kChoiceSeparator);
  Text choice;
  std::int16_t widest = 0;
  while (walker.Next(choice)) widest = std::max(widest, LengthOf(choice));
  return widest;
}

// Reads one control's description and sizes it; stops with code 5 for one
// that is not of a known kind or not well formed.
void ReadControl(Control& control, Text part) {
  // The first colon ends the kind, so later colons stay in the rest and a plain text may contain
  // them.
  const std::size_t colon = part.find(kKindEnd);
  if (colon == Text::npos) Refuse();
  const Text kind = part.substr(0, colon);
  Text rest = part.substr(colon + 1);
  if (kind == "text") {
    control.kind = Kind::Label;
    (void)LengthOf(rest);
    control.label = popup::LabelOf(rest);
    control.width = control.label.Length();
  } else if (kind == "input") {
    control.kind = Kind::Input;
    // The last colon is the one before the width, so the label itself may contain colons.
    const std::size_t widthAt = rest.rfind(kKindEnd);
    if (widthAt == Text::npos) Refuse();
    control.label = popup::LabelOf(rest.substr(0, widthAt));
    control.field.maxLength = popup::kMaxFieldLength;
    control.field.width = NumberOf(rest.substr(widthAt + 1));
    (void)LengthOf(rest.substr(0, widthAt));
    const std::int16_t labelCells = control.label.Length();
    // Leaves one blank between label and field, or none without a label. For Name:20 the field
    // starts 5 cells in and the control is 25 wide.
    control.fieldCol = labelCells > 0 ? Add16(labelCells, 1) : std::int16_t{0};
    control.width = Add16(control.fieldCol, control.field.width);
  } else if (kind == "check") {
    control.kind = Kind::Check;
    control.label = popup::LabelOf(rest);
    (void)LengthOf(rest);
    control.width = Add16(control.label.Length(), kCheckCells);
  } else if (kind == "radio" || kind == "list") {
    // The first equals sign ends the label, so choices may contain one but the label may not.
    const std::size_t equals = rest.find(kChoicesStart);
    if (equals == Text::npos) Refuse();
    control.choices = rest.substr(equals + 1);
    control.count = popup::CountItems(control.choices, kChoiceSeparator);
    if (control.count == 0) Refuse();
    Text labelText = rest.substr(0, equals);
    if (kind == "radio") {
      control.kind = Kind::Radio;
      // One row for the label, then one for each choice.
      control.rows = Add16(control.count, 1);
      control.width = Add16(WidestChoice(control.choices), kRadioCells);
    } else {
      control.kind = Kind::List;
      // For Files:5=a,b,c the label is Files and 5 entry rows show, which makes 6 rows with the
      // label. The widest entry needs 1 + 3 = 4 cells, so the label's 5 decide the width.
      const std::size_t heightAt = labelText.rfind(kKindEnd);
      if (heightAt == Text::npos) Refuse();
      control.listRows = NumberOf(labelText.substr(heightAt + 1));
      labelText = labelText.substr(0, heightAt);
      control.rows = Add16(control.listRows, 1);
      control.width = Add16(WidestChoice(control.choices), kListCells);
    }
    (void)LengthOf(labelText);
    control.label = popup::LabelOf(labelText);
    control.width = std::max(control.width, control.label.Length());
  } else if (kind == "buttons") {
    control.kind = Kind::Buttons;
    control.choices = rest;
    control.count = popup::CountItems(rest, kChoiceSeparator);
    if (control.count == 0) Refuse();
    popup::ListWalker walker(rest, kChoiceSeparator);
    Text label;
    // Starts one gap below zero because the loop adds a gap after the last button too. OK,Cancel
    // gives -2 + 8 + 12 = 18. The sum is an int, checked against the limit before it is narrowed.
    int width = -kButtonGap;
    while (walker.Next(label)) {
      if (label.empty()) Refuse();
      (void)LengthOf(label);
      width += popup::LabelOf(label).Length() + kButtonFrame + kButtonGap;
    }
    if (width > kMaxContentWidth) Refuse();
    control.width = static_cast<std::int16_t>(width);
  } else {
    Refuse();
  }
  // Needed although the texts were checked, because marks and fields add cells: a 72-character
  // check box label passes LengthOf, but with its 4 extra cells it comes to 76 and is refused.
  if (control.width > kMaxContentWidth) Refuse();
}

void AddStop(Form& dialog, std::int16_t control, std::int16_t button) {
  // The array is sized for one full row of buttons, and a dialog may have several rows, so the
  // bound is tested here.
  if (static_cast<std::size_t>(dialog.stopCount) == kMaxStops) Refuse();
  dialog.stops[static_cast<std::size_t>(dialog.stopCount)] = Stop{control, button};
  dialog.stopCount = Add16(dialog.stopCount, 1);
}

// Reads the controls, lays them out top to bottom and lists the focus stops
// in order; stops with code 5 for a dialog without buttons or one that does
// not fit on the screen.
void ReadControls(Form& dialog, Text controls) {
  popup::ListWalker walker(controls);
  Text part;
  // Tracks the next free row. A one-line text, an input and a button row land on rows 2, 3 and 5,
  // with 4 left blank, and row ends at 6, which makes contentRows 4.
  int row = kFirstRow;
  std::int16_t buttons = 0;
  while (walker.Next(part)) {
    if (static_cast<std::size_t>(dialog.count) == kMaxControls) Refuse();
    const std::int16_t index = dialog.count;
    Control& control = dialog.At(index);
    ReadControl(control, part);
    dialog.count = Add16(dialog.count, 1);
    // A row of buttons below other controls has a blank row above it.
    if (control.kind == Kind::Buttons && index > 0) ++row;
    // Tested before the row is stored, so the narrowing below is lossless and no control reaches
    // past the last content row.
    if (row + control.rows - kFirstRow > kMaxContentRows) Refuse();
    control.row = static_cast<std::int16_t>(row);
    row += control.rows;
    dialog.contentWidth = std::max(dialog.contentWidth, control.width);
    switch (control.kind) {
      case Kind::Label:
        break;
      case Kind::Buttons:
        // Numbering runs on across rows: after a first row of two buttons, the next row's first
        // button is 3.
        control.firstButton = Add16(buttons, 1);
        for (std::int16_t k = 1; k <= control.count; k = Add16(k, 1)) {
          // Set once, by the first button met, and left alone by later rows.
          if (dialog.defaultStop < 0) dialog.defaultStop = dialog.stopCount;
          AddStop(dialog, index, k);
        }
        buttons = Add16(buttons, control.count);
        break;
      default:
        AddStop(dialog, index, 0);
        break;
    }
  }
  // Without this, ArmedButton would index the stops with -1, and a form of labels alone would have
  // no stop to focus.
  if (dialog.defaultStop < 0) Refuse();
  dialog.contentRows = static_cast<std::int16_t>(row - kFirstRow);
}

// Gives the controls that have a value the caller's starting ones, in order;
// a value missing or out of range starts empty, unchecked or at the first
// choice.
void StartValues(Form& dialog, Text values) {
  popup::ListWalker walker(values);
  for (std::int16_t k = 0; k < dialog.count; k = Add16(k, 1)) {
    Control& control = dialog.At(k);
    // Labels and button rows use up no value, so with a text line above an input the first value
    // goes to the input.
    if (!control.HasValue()) continue;
    Text value;
    if (!walker.Next(value)) value = {};
    int number = 0;
    const auto [end, error] = std::from_chars(value.begin(), value.end(), number);
    // An empty value makes from_chars report an error, so a missing value takes the same path as
    // one that is not a number.
    const bool isNumber = error == std::errc{} && end == value.end();
    switch (control.kind) {
      case Kind::Input:
        control.field.Start(value);
        break;
      case Kind::Check:
        control.value = isNumber && number == 1 ? 1 : 0;
        break;
      default:
        control.value = isNumber && number >= 1 && number <= control.count
                            ? static_cast<std::int16_t>(number)
                            : std::int16_t{1};
        // Scrolls just far enough to show the choice on the last row: with 5 rows and value 8, top
        // becomes 4 and entries 4 to 8 show.
        if (control.kind == Kind::List && control.value > control.listRows) {
          control.top = Add16(Sub16(control.value, control.listRows), 1);
        }
        break;
    }
  }
}

// With button left at 0 this is false for a button row, since its stops count from 1; DrawButtons
// asks again with each button's number.
[[nodiscard]] bool IsFocused(const Form& dialog, std::int16_t index, std::int16_t button = 0) {
  const Stop& stop = dialog.Focused();
  return stop.control == index && stop.button == button;
}

// The button Enter would press now: the focused one, else the default one,
// except from a list, where Enter presses nothing.
[[nodiscard]] const Stop* ArmedButton(const Form& dialog) {
  const Stop& stop = dialog.Focused();
  if (stop.button > 0) return &stop;
  // A null result has to be handled by the caller: DrawButtons then lights no button, and Act
  // ignores Enter.
  if (dialog.controls[static_cast<std::size_t>(stop.control)].kind == Kind::List) return nullptr;
  return &dialog.stops[static_cast<std::size_t>(dialog.defaultStop)];
}

void PutLabelAt(Session& session, std::int16_t row, std::int16_t col, const popup::Label& label,
                std::int16_t attr) {
  (void)popup::PutLabel(session, popup::ScreenRowOf(session, row), popup::ScreenColOf(session, col),
                        label, attr, label.Length());
}

void DrawButtons(Session& session, const Form& dialog, std::int16_t index) {
  const Control& control = dialog.controls[static_cast<std::size_t>(index)];
  const Stop* armed = ArmedButton(dialog);
  // Centres the row by the same sum as ButtonAtColumn, and the two must change together. With
  // contentWidth 28 and an 18-cell row, OK fills columns 7 to 12 and Cancel starts at 15, after
  // the gap.
  std::int16_t col = Add16(kContentCol, Div16(Sub16(dialog.contentWidth, control.width), 2));
  popup::ListWalker walker(control.choices, kChoiceSeparator);
  Text text;
  for (std::int16_t k = 1; walker.Next(text); k = Add16(k, 1)) {
    const popup::Label label = popup::LabelOf(text);
    // The default button is lit as well while the focus is on an input, check box or radio group,
    // so the highlight shows what Enter would do; the cursor goes to a button just when it has the
    // focus.
    const bool lit = armed != nullptr && armed->control == index && armed->button == k;
    const std::int16_t attr = lit ? PopupFocusAttr : PopupAttr;
    const std::int16_t cells = Add16(label.Length(), kButtonFrame);
    FillRect(session.display, popup::ScreenRowOf(session, control.row),
             popup::ScreenColOf(session, col), 1, cells, ' ', attr);
    PutText(session.display, popup::ScreenRowOf(session, control.row),
            popup::ScreenColOf(session, col), "[", attr);
    PutText(session.display, popup::ScreenRowOf(session, control.row),
            popup::ScreenColOf(session, Sub16(Add16(col, cells), 1)), "]", attr);
    PutLabelAt(session, control.row, Add16(col, 2), label, attr);
    if (IsFocused(dialog, index, k)) popup::PointAt(session, control.row, Add16(col, 2));
    col = Add16(col, Add16(cells, kButtonGap));
  }
}

void DrawList(Session& session, Control& control, bool focused) {
  const std::int16_t first = Add16(control.row, 1);
  // Leaves the control's last column to the scroll bar. With control width 13, entries are filled
  // 12 wide, 10 of them for text, and the bar stands in column 14.
  const std::int16_t width = Sub16(control.width, 1);
  popup::ListWalker walker(control.choices, kChoiceSeparator);
  Text entry;
  // The walker reads forward from the first entry, so the ones above the visible part are read and
  // dropped.
  for (std::int16_t skipped = 1; skipped < control.top; skipped = Add16(skipped, 1)) {
    (void)walker.Next(entry);
  }
  for (std::int16_t r = 0; r < control.listRows; r = Add16(r, 1)) {
    // Rows past the last entry are still filled with blanks, which matters when there are fewer
    // entries than rows.
    const Text shown = walker.Next(entry) ? entry : Text{};
    const std::int16_t number = Add16(control.top, r);
    const std::int16_t attr = number == control.value ? PopupFocusAttr : PopupAttr;
    const std::int16_t row = popup::ScreenRowOf(session, Add16(first, r));
    FillRect(session.display, row, popup::ScreenColOf(session, kContentCol), 1, width, ' ', attr);
    PutText(session.display, row, popup::ScreenColOf(session, Add16(kContentCol, 1)),
            shown.substr(0, static_cast<std::size_t>(Sub16(width, 2))), attr);
    if (focused && number == control.value)
      popup::PointAt(session, Add16(first, r), Add16(kContentCol, 1));
  }
  popup::DrawScrollBar(session, popup::ScreenRowOf(session, first),
                       popup::ScreenColOf(session, Add16(kContentCol, width)), control.listRows,
                       control.value - 1, control.count, PopupAttr);
}

// Draws one control as it stands; the focused one last, so that the console
// cursor ends on it.
void DrawControl(Session& session, Form& dialog, std::int16_t index) {
  Control& control = dialog.At(index);
  const bool focused = IsFocused(dialog, index);
  const std::int16_t row = control.row;
  switch (control.kind) {
    case Kind::Label:
      PutLabelAt(session, row, kContentCol, control.label, PopupAttr);
      break;
    case Kind::Input:
      PutLabelAt(session, row, kContentCol, control.label, PopupAttr);
      popup::DrawField(session, control.field, row, Add16(kContentCol, control.fieldCol), focused);
      break;
    case Kind::Check:
      PutText(session.display, popup::ScreenRowOf(session, row),
              popup::ScreenColOf(session, kContentCol), control.value != 0 ? "[X]" : "[ ]",
              PopupAttr);
      PutLabelAt(session, row, Add16(kContentCol, kCheckCells), control.label, PopupAttr);
      if (focused) popup::PointAt(session, row, Add16(kContentCol, 1));
      break;
    case Kind::Radio: {
      PutLabelAt(session, row, kContentCol, control.label, PopupAttr);
      popup::ListWalker walker(control.choices, kChoiceSeparator);
      Text choice;
      for (std::int16_t k = 1; walker.Next(choice); k = Add16(k, 1)) {
        const std::int16_t at = Add16(row, k);
        // Two blanks come first, so the brackets are in columns 4 and 6 and the mark, where the
        // cursor goes, in column 5. Choice k is drawn k rows below the label, and PressedAt relies
        // on that.
        const char mark[] = {'(', static_cast<char>(control.value == k ? kRadioMark : ' '), ')'};
        PutText(session.display, popup::ScreenRowOf(session, at),
                popup::ScreenColOf(session, Add16(kContentCol, 2)), Text(mark, sizeof mark),
                PopupAttr);
        PutText(session.display, popup::ScreenRowOf(session, at),
                popup::ScreenColOf(session, Add16(kContentCol, kRadioCells)), choice, PopupAttr);
      }
      if (focused) popup::PointAt(session, Add16(row, control.value), Add16(kContentCol, 3));
      break;
    }
    case Kind::List:
      PutLabelAt(session, row, kContentCol, control.label, PopupAttr);
      DrawList(session, control, focused);
      break;
    case Kind::Buttons:
      DrawButtons(session, dialog, index);
      break;
  }
}

// Redraws the whole form because moving the focus can also change which button is lit in a row
// that had no part in the move.
void DrawAll(Session& session, Form& dialog) {
  const std::int16_t focused = dialog.Focused().control;
  for (std::int16_t k = 0; k < dialog.count; k = Add16(k, 1)) {
    if (k != focused) DrawControl(session, dialog, k);
  }
  DrawControl(session, dialog, focused);
}

// Wraps at both ends: with 4 stops, going on from stop 3 leads to 0, and back from 0 to 3. A row's
// buttons are stops of their own, so Tab visits them one by one.
void MoveFocus(Form& dialog, std::int16_t step) {
  std::int16_t next = Add16(dialog.focus, step);
  if (next < 0) next = Sub16(dialog.stopCount, 1);
  if (next >= dialog.stopCount) next = 0;
  dialog.focus = next;
}

// Callers store the result as the focus without testing for -1, so they must pass a pair that
// ReadControls listed: button 0 for a single control, or 1 to count in a button row.
std::int16_t StopOf(const Form& dialog, std::int16_t control, std::int16_t button) {
  for (std::int16_t k = 0; k < dialog.stopCount; k = Add16(k, 1)) {
    const Stop& stop = dialog.stops[static_cast<std::size_t>(k)];
    if (stop.control == control && stop.button == button) return k;
  }
  return -1;
}

// The stop whose label has `key` as its Alt hotkey; -1 for none.
std::int16_t StopForAlt(const Form& dialog, std::uint16_t key) {
  for (std::int16_t k = 0; k < dialog.stopCount; k = Add16(k, 1)) {
    const Stop& stop = dialog.stops[static_cast<std::size_t>(k)];
    const Control& control = dialog.controls[static_cast<std::size_t>(stop.control)];
    // A button's label is cut from the row's choices again, while other controls use their own.
    // Plain texts have no stop, so a hotkey in one is not looked at, and if two labels share a key
    // the earlier stop wins.
    const popup::Label label =
        stop.button > 0
            ? popup::LabelOf(popup::ItemOf(control.choices, stop.button, kChoiceSeparator))
            : control.label;
    if (label.AltedBy(key)) return k;
  }
  return -1;
}

// Works out the new choice first and then scrolls by the least that shows it. Unlike a radio group
// it stops at the ends, and a key it does not know changes nothing.
void MoveInList(Control& list, std::uint16_t key) {
  const std::int16_t current = list.value;
  std::int16_t next = current;
  switch (key) {
    case KeyUp:
      next = current > 1 ? Sub16(current, 1) : current;
      break;
    case KeyDown:
      next = current < list.count ? Add16(current, 1) : current;
      break;
    case KeyHome:
      next = 1;
      break;
    case KeyEnd:
      next = list.count;
      break;
    case KeyPageUp:
      next = current > list.listRows ? Sub16(current, list.listRows) : std::int16_t{1};
      break;
    case KeyPageDown:
      // Near the end the bar goes to the last entry: with 12 entries and 5 rows, 3 moves to 8 but
      // 7 moves to 12. If the entries are fewer than the rows, the difference is negative and the
      // last entry is chosen at once.
      next =
          current < Sub16(list.count, list.listRows) ? Add16(current, list.listRows) : list.count;
      break;
    default:
      return;
  }
  list.value = next;
  if (next < list.top) list.top = next;
  // Going down from 5 to 6 in a 5-row list with top 1 makes top 2, so entry 6 is on the last row.
  if (Sub16(next, list.top) >= list.listRows) list.top = Add16(Sub16(next, list.listRows), 1);
}

// Goes round: below 1 comes the last choice, and after the last comes 1.
std::int16_t NextChoice(const Control& radio, std::int16_t step) {
  std::int16_t next = Add16(radio.value, step);
  if (next < 1) next = radio.count;
  if (next > radio.count) next = 1;
  return next;
}

// Turns a place within a row into a number across the dialog: button 2 of a row whose firstButton
// is 3 is 4. The result is at least 1, so it cannot be taken for 0 or -1.
std::int16_t NumberOfButton(Form& dialog, const Stop& stop) {
  return Add16(dialog.At(stop.control).firstButton, Sub16(stop.button, 1));
}

// The button of a row of buttons at a column of the window; 0 for none.
std::int16_t ButtonAtColumn(const Form& dialog, const Control& control, std::int16_t col) {
  std::int16_t first = Add16(kContentCol, Div16(Sub16(dialog.contentWidth, control.width), 2));
  popup::ListWalker walker(control.choices, kChoiceSeparator);
  Text text;
  for (std::int16_t k = 1; walker.Next(text); k = Add16(k, 1)) {
    const std::int16_t cells = Add16(popup::LabelOf(text).Length(), kButtonFrame);
    // The end column is exclusive, so a press in the two-cell gap between buttons matches neither
    // and the loop ends in 0.
    if (col >= first && col < Add16(first, cells)) return k;
    first = Add16(first, Add16(cells, kButtonGap));
  }
  return 0;
}

// Acts on one press of the pointer at (row, col) of the window: the control
// there takes the focus, and a check box toggles, a radio button or a list's
// entry is chosen, a button is pressed. Gives the button pressed, else -1.
std::int16_t PressedAt(Form& dialog, std::int16_t row, std::int16_t col) {
  for (std::int16_t k = 0; k < dialog.count; k = Add16(k, 1)) {
    Control& control = dialog.At(k);
    if (row < control.row || row >= Add16(control.row, control.rows) || col < kContentCol ||
        col >= Add16(kContentCol, std::max(control.width, std::int16_t{1}))) {
      continue;
    }
    // 0 is the control's first row, which holds the label of a radio group or list; choices start
    // at 1.
    const std::int16_t within = Sub16(row, control.row);
    switch (control.kind) {
      case Kind::Label:
        return -1;
      case Kind::Buttons: {
        const std::int16_t button = ButtonAtColumn(dialog, control, col);
        // Returns before the focus is touched, so a press between two buttons leaves it where it
        // was.
        if (button == 0) return -1;
        dialog.focus = StopOf(dialog, k, button);
        return NumberOfButton(dialog, dialog.Focused());
      }
      case Kind::Input: {
        dialog.focus = StopOf(dialog, k, 0);
        const std::int16_t fieldCol = Add16(kContentCol, control.fieldCol);
        // A press on the label gives the field the focus but leaves its cursor alone.
        if (col >= fieldCol) popup::PointInto(control.field, col - fieldCol);
        return -1;
      }
      case Kind::Check:
        dialog.focus = StopOf(dialog, k, 0);
        control.value = control.value != 0 ? 0 : 1;
        return -1;
      case Kind::Radio:
        dialog.focus = StopOf(dialog, k, 0);
        if (within > 0) control.value = within;
        return -1;
      case Kind::List: {
        dialog.focus = StopOf(dialog, k, 0);
        // With top 4, the second entry row is entry 5. A press on a blank row below the last entry
        // just takes the focus. A pressed entry is already in view, so top needs no change.
        const int entry = int{control.top} + within - 1;
        if (within > 0 && entry <= control.count) control.value = static_cast<std::int16_t>(entry);
        return -1;
      }
    }
  }
  return -1;
}

// Acts on the pointer events that came in: presses as PressedAt, the wheel
// moving the bar of the focused list. Gives the button pressed, else -1.
std::int16_t Pointed(Session& session, Form& dialog) {
  PointerEvent event;
  std::int16_t pressed = -1;
  while (TakePointer(session.display, event)) {
    // After a button press the loop goes on just to empty the queue, so later events are dropped
    // and do not alter a form that is about to close.
    if (pressed >= 0) continue;
    if (event.action == PointerEvent::Action::WheelUp ||
        event.action == PointerEvent::Action::WheelDown) {
      Control& control = dialog.FocusedControl();
      if (control.kind == Kind::List) {
        // Each wheel event counts as one arrow key, so it moves the choice by one entry and
        // scrolls as the keys do. It goes by the focus, not by where the pointer is.
        MoveInList(control, event.action == PointerEvent::Action::WheelUp ? KeyUp : KeyDown);
      }
      continue;
    }
    std::int16_t row = 0;
    std::int16_t col = 0;
    // CellInTop gives the window's own row and column, which PressedAt works in; a press for which
    // it fails is ignored.
    if (event.action == PointerEvent::Action::Press &&
        popup::CellInTop(session, event.row, event.col, row, col)) {
      pressed = PressedAt(dialog, row, col);
    }
  }
  return pressed;
}

// Acts on one key; gives the button pressed (from 1), 0 for a cancel, -1 to
// go on.
std::int16_t Act(Session& session, Form& dialog, std::uint16_t key) {
  // The order of tests matters: cancel, pointer, Tab, Enter and hotkeys are handled first, so the
  // focused control gets just what is left. NoKey counts as a cancel, so Dialog's loop ends when
  // it reads no key.
  if (key == NoKey || key == KeyEscape) return 0;
  if (key == KeyPointer) return Pointed(session, dialog);
  const auto pressed = [&dialog](const Stop& stop) { return NumberOfButton(dialog, stop); };
  if (key == KeyTab || key == KeyShiftTab) {
    MoveFocus(dialog, key == KeyTab ? 1 : -1);
    return -1;
  }
  if (key == KeyEnter) {
    const Stop* armed = ArmedButton(dialog);
    return armed == nullptr ? std::int16_t{-1} : pressed(*armed);
  }
  // A hotkey does more than move the focus: it presses a button and toggles a check box at once,
  // while an input, radio group or list just takes the focus.
  if (const std::int16_t stop = StopForAlt(dialog, key); stop >= 0) {
    dialog.focus = stop;
    const Stop& target = dialog.Focused();
    if (target.button > 0) return pressed(target);
    Control& control = dialog.FocusedControl();
    if (control.kind == Kind::Check) control.value = control.value != 0 ? 0 : 1;
    return -1;
  }
  Control& control = dialog.FocusedControl();
  const bool space = KeyChar(key) == ' ';
  switch (control.kind) {
    case Kind::Input:
      popup::Edit(control.field, key);
      break;
    case Kind::Check:
      if (space) control.value = control.value != 0 ? 0 : 1;
      break;
    case Kind::Radio:
      if (key == KeyUp) control.value = NextChoice(control, -1);
      // Space steps forward like Down, so repeated presses go through all the choices.
      if (key == KeyDown || space) control.value = NextChoice(control, 1);
      break;
    case Kind::List:
      MoveInList(control, key);
      break;
    case Kind::Buttons: {
      if (space) return pressed(dialog.Focused());
      const std::int16_t button = dialog.Focused().button;
      if (key == KeyLeft || key == KeyRight) {
        // Arrows stay within this row and wrap there, so Left from button 1 of 3 goes to 3; Tab is
        // what leaves the row.
        std::int16_t next = Add16(button, key == KeyLeft ? -1 : 1);
        if (next < 1) next = control.count;
        if (next > control.count) next = 1;
        dialog.focus = StopOf(dialog, dialog.Focused().control, next);
      }
      break;
    }
    case Kind::Label:
      break;
  }
  return -1;
}

// The chosen values, one per control that has one, '|'-separated.
void GiveValues(Form& dialog, std::string& values) {
  // Clearing is harmless to the inputs, because Field::Start copied their starting text into the
  // field's own buffer.
  values.clear();
  // A flag rather than a test for an empty string, since the first value may itself be empty: a
  // blank input followed by a checked box must give |1.
  bool first = true;
  for (std::int16_t k = 0; k < dialog.count; k = Add16(k, 1)) {
    const Control& control = dialog.At(k);
    if (!control.HasValue()) continue;
    if (!first) values += popup::kSeparator;
    first = false;
    if (control.kind == Kind::Input) {
      values += control.field.Shown();
    } else {
      // Eight characters hold any 16-bit number, whose longest form, -32768, has six, so the
      // conversion cannot run out of room.
      std::array<char, 8> digits{};
      const auto [end, error] =
          std::to_chars(digits.data(), digits.data() + digits.size(), control.value);
      (void)error;
      values.append(digits.data(), end);
    }
  }
}

}  // namespace

void Dialog(Session& session, const Text& title, const Text& controls, std::string& values,
            std::int16_t& button) {
  popup::RequireEightyColumns(session);
  // About 6 KB with the input lines' buffers, on the stack for the call.
  Form dialog;
  // Done before the window opens, so a description that is refused stops the call with nothing
  // drawn. The starting values come next because they need each control's kind, count and
  // listRows.
  ReadControls(dialog, controls);
  StartValues(dialog, values);
  const std::int16_t titleWidth =
      static_cast<std::int16_t>(std::min<std::size_t>(title.size(), kMaxContentWidth));
  // A title may widen the box but is counted as 74 at most. This must come before drawing, since
  // button rows are centred in contentWidth.
  dialog.contentWidth = std::max(dialog.contentWidth, titleWidth);
  const std::int16_t width = Add16(dialog.contentWidth, kSideCells);
  const std::int16_t height = Add16(dialog.contentRows, kRowsBesideControls);
  // Screen positions start at 1, hence the added one: on a 25-row screen a window 9 high starts at
  // row 9, with 8 rows free above and below.
  const std::int16_t top = Add16(Div16(Sub16(popup::kScreenRows, height), 2), 1);
  const std::int16_t left = Add16(Div16(Sub16(popup::kScreenColumns, width), 2), 1);

  // Made before the window opens and put back after it is removed, so the two pairs nest.
  const popup::Keeper keeper(session);
  OpenWindow(session, top, left, height, width, PopupAttr, FrameDouble, ShadowLowerRight,
             DrawAtOnce);
  TitleWindow(session, TitleTopCenter, popup::FittedTitle(title, width));
  std::int16_t pressed = -1;
  while (pressed < 0) {
    DrawAll(session, dialog);
    std::uint16_t key = NoKey;
    ReadKey(session.display, key);
    pressed = Act(session, dialog, key);
  }
  RemoveWindow(session);
  keeper.PutBack();
  // On a cancel pressed is 0, so the caller's values keep what they held at the start, and button
  // tells the caller which case it was.
  if (pressed > 0) GiveValues(dialog, values);
  button = pressed;
}

}  // namespace popwin
