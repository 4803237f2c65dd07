// The one place the window layer reads the current session: each operation
// that names no session is a line that fetches it once and hands it to the
// form that takes it.
#include "popwin/inspect.hpp"
#include "popwin/window.hpp"

namespace popwin {

// Returns a reference to the live table, not a copy, so writing through it changes the session's
// own window stack. The reference stays tied to the session that was current at the call, so fetch
// it again after a switch instead of keeping it.
WindowTable& Table() { return CurrentSession().windows.table; }
// Holds the characters of the last frame drawn in a style from 1 to 10; drawing with any other
// style leaves them as they were.
FrameChars& Frame() { return CurrentSession().windows.frame; }
// The session argument is what selects the other overload; without it this function would call
// itself without end. The same holds for every forwarder here.
void InitWindowTable() { InitWindowTable(CurrentSession()); }
bool SaveBufferGuardsIntact() { return SaveBufferGuardsIntact(CurrentSession()); }

// Draws nothing when height or width is 2 or less, and a plain blank rectangle when the style lies
// outside 1 to 10.
void DrawFrame(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
               const std::int16_t& width, const std::int16_t& attr,
               const std::int16_t& frameStyle) {
  DrawFrame(CurrentSession(), row, col, height, width, attr, frameStyle);
}

void OpenWindow(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                const std::int16_t& width, const std::int16_t& attr, const std::int16_t& frameStyle,
                const std::int16_t& shadowMode, const std::int16_t& explode) {
  OpenWindow(CurrentSession(), row, col, height, width, attr, frameStyle, shadowMode, explode);
}

void TitleWindow(const std::int16_t& position, const Text& title) {
  TitleWindow(CurrentSession(), position, title);
}

void RemoveWindow() { RemoveWindow(CurrentSession()); }

void ClearWindow() { ClearWindow(CurrentSession()); }

void WindowPrintAt(const std::int16_t& row, const std::int16_t& col, const Text& text) {
  WindowPrintAt(CurrentSession(), row, col, text);
}

void WindowCenter(const std::int16_t& row, const Text& text) {
  WindowCenter(CurrentSession(), row, text);
}

void WindowLocate(const std::int16_t& row, const std::int16_t& col) {
  WindowLocate(CurrentSession(), row, col);
}

// An int16_t variable lands here and stays writable all the way down, so the session form can
// change the caller's own window number.
void WindowPutText(std::int16_t& win, const std::int16_t& colour, const Text& text) {
  WindowPutText(CurrentSession(), win, colour, text);
}

// Constants, literals and expressions land here, and so does a variable of another integer type
// such as int, which converts to a temporary. Nothing can then be written back to the caller's
// variable.
void WindowPutText(const std::int16_t& win, const std::int16_t& colour, const Text& text) {
  WindowPutText(CurrentSession(), win, colour, text);
}

// The pair of overloads splits as for WindowPutText: a writable int16_t here, everything else in
// the const form below.
void WindowPrint(std::int16_t& win, const std::int16_t& colour, const Text& text,
                 const std::int16_t& stayOnLine) {
  WindowPrint(CurrentSession(), win, colour, text, stayOnLine);
}

void WindowPrint(const std::int16_t& win, const std::int16_t& colour, const Text& text,
                 const std::int16_t& stayOnLine) {
  WindowPrint(CurrentSession(), win, colour, text, stayOnLine);
}

void WindowNewLine(std::int16_t& win) { WindowNewLine(CurrentSession(), win); }

void WindowNewLine(const std::int16_t& win) { WindowNewLine(CurrentSession(), win); }

void RaiseWindow(const std::int16_t& level) { RaiseWindow(CurrentSession(), level); }

void LowerWindow(const std::int16_t& level) { LowerWindow(CurrentSession(), level); }

void MoveWindow(const std::int16_t& level, const std::int16_t& row, const std::int16_t& col) {
  MoveWindow(CurrentSession(), level, row, col);
}

// Stops with code 9 unless a window is open at the level; a window that is already hidden is left
// alone.
void HideWindow(const std::int16_t& level) { HideWindow(CurrentSession(), level); }

// Checks the level as HideWindow does, and changes nothing for a window that is already shown.
void ShowWindow(const std::int16_t& level) { ShowWindow(CurrentSession(), level); }

void PickList(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
              const std::int16_t& width, const std::int16_t& attr, const std::int16_t& barAttr,
              const std::int16_t& frameStyle, const Text& title, const Text& items,
              std::int16_t& choice) {
  PickList(CurrentSession(), row, col, height, width, attr, barAttr, frameStyle, title, items,
           choice);
}

void MessageBox(const Text& title, const Text& text, const Text& buttons, std::int16_t& choice) {
  MessageBox(CurrentSession(), title, text, buttons, choice);
}

// maxLength must be 0 to 255. The caller's text is replaced only when Enter ends the input, which
// sets accepted to 1; otherwise accepted is 0 and text keeps its value.
void InputBox(const Text& title, const Text& prompt, const std::int16_t& maxLength,
              std::string& text, std::int16_t& accepted) {
  InputBox(CurrentSession(), title, prompt, maxLength, text, accepted);
}

void MenuBar(const std::int16_t& attr, const std::int16_t& barAttr, const Text& menus,
             std::int16_t& menu, std::int16_t& item) {
  MenuBar(CurrentSession(), attr, barAttr, menus, menu, item);
}

void Dialog(const Text& title, const Text& controls, std::string& values, std::int16_t& button) {
  Dialog(CurrentSession(), title, controls, values, button);
}

void ViewText(const Text& title, const Text& text, const std::int16_t& row, const std::int16_t& col,
              const std::int16_t& height, const std::int16_t& width, std::int16_t& line) {
  ViewText(CurrentSession(), title, text, row, col, height, width, line);
}

// For callers that have no line variable to pass; the argument count selects the matching session
// form.
void ViewText(const Text& title, const Text& text, const std::int16_t& row, const std::int16_t& col,
              const std::int16_t& height, const std::int16_t& width) {
  ViewText(CurrentSession(), title, text, row, col, height, width);
}

}  // namespace popwin
