// The public header of the window manager: the session, the window table
// and every operation on windows. Integers are signed 16-bit and passed by
// reference; only `win` (under the window selection rule) and WordLength's
// result are written back. The operations that take `win` also take a
// literal or a constant, for which the selected window is not written back;
// a variable of another type is refused when the program is compiled, since
// the selected window could not reach it. Arithmetic is checked (code 6 on
// overflow), table and buffer indices too (code 9). Each operation comes in
// two forms: one given the session it acts on, and one that acts on the
// current session.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "popwin/common/text.hpp"
#include "popwin/window/popup.hpp"
#include "popwin/window/session.hpp"
#include "popwin/window/table.hpp"

namespace popwin {

// A variable of a type other than std::int16_t where `win` is written back.
template <class T>
concept OtherWindowVariable = !std::is_const_v<T> && !std::same_as<T, std::int16_t>;

// Title positions of TitleWindow.
inline constexpr std::int16_t TitleTopLeft = 1;
inline constexpr std::int16_t TitleTopCenter = 2;
inline constexpr std::int16_t TitleTopRight = 3;
inline constexpr std::int16_t TitleBottomLeft = 4;
inline constexpr std::int16_t TitleBottomCenter = 5;
inline constexpr std::int16_t TitleBottomRight = 6;

// Frame styles of DrawFrame and OpenWindow; any other style gives a blank
// window without a frame.
inline constexpr std::int16_t FrameSingle = 1;
inline constexpr std::int16_t FrameDouble = 2;
inline constexpr std::int16_t FrameDoubleSides = 3;
inline constexpr std::int16_t FrameDoubleTopBottom = 4;
inline constexpr std::int16_t FrameStars = 5;
inline constexpr std::int16_t FramePercent = 6;
inline constexpr std::int16_t FrameHashes = 7;
inline constexpr std::int16_t FrameShade = 8;
inline constexpr std::int16_t FrameQuestion = 9;
inline constexpr std::int16_t FrameAscii = 10;
inline constexpr std::int16_t FrameNone = 0;

// Shadow modes of OpenWindow; any other mode means no shadow.
inline constexpr std::int16_t ShadowNone = 0;
inline constexpr std::int16_t ShadowLowerLeft = 1;
inline constexpr std::int16_t ShadowLowerRight = 2;

// The explode flag of OpenWindow.
inline constexpr std::int16_t DrawAtOnce = 0;
inline constexpr std::int16_t Explode = 1;

// Draws a frame of style 1 to 10 around the rectangle in attr and blanks its
// interior; another style blanks the whole rectangle. Nothing at all unless
// height and width are both above 2.
void DrawFrame(Session& session, const std::int16_t& row, const std::int16_t& col,
               const std::int16_t& height, const std::int16_t& width, const std::int16_t& attr,
               const std::int16_t& frameStyle);
void DrawFrame(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
               const std::int16_t& width, const std::int16_t& attr, const std::int16_t& frameStyle);

// Pushes a window: saves what it and its shadow will cover, draws it at once
// or (explode 1) grown from its centre, then shades the shadow (mode 1 lower
// left, 2 lower right). Stops with code 9 when level 31 or a save area past
// element 8000 would be needed; see docs/behaviour.md for the refused cases.
void OpenWindow(Session& session, const std::int16_t& row, const std::int16_t& col,
                const std::int16_t& height, const std::int16_t& width, const std::int16_t& attr,
                const std::int16_t& frameStyle, const std::int16_t& shadowMode,
                const std::int16_t& explode);
void OpenWindow(const std::int16_t& row, const std::int16_t& col, const std::int16_t& height,
                const std::int16_t& width, const std::int16_t& attr, const std::int16_t& frameStyle,
                const std::int16_t& shadowMode, const std::int16_t& explode);

// Writes a title on the top window's frame at one of the six positions; any
// other position, an empty title or no open window writes nothing.
void TitleWindow(Session& session, const std::int16_t& position, const Text& title);
void TitleWindow(const std::int16_t& position, const Text& title);

// Pops the top window, putting back every cell it covered. With no window
// open, prints "NO WINDOW TO REMOVE" and a line end on the console.
void RemoveWindow(Session& session);
void RemoveWindow();

// Blanks the top window's interior in its attribute; its cursor goes to 1, 1.
void ClearWindow(Session& session);
void ClearWindow();

// Writes text at a window-relative position of the top window, in its
// attribute; nothing is cut at the frame.
void WindowPrintAt(Session& session, const std::int16_t& row, const std::int16_t& col,
                   const Text& text);
void WindowPrintAt(const std::int16_t& row, const std::int16_t& col, const Text& text);

// Centres text on a window row between the window's left column and one
// column past its right frame line.
void WindowCenter(Session& session, const std::int16_t& row, const Text& text);
void WindowCenter(const std::int16_t& row, const Text& text);

// Sets the top window's cursor and places the console cursor on that cell;
// a cell off the screen stops with code 5.
void WindowLocate(Session& session, const std::int16_t& row, const std::int16_t& col);
void WindowLocate(const std::int16_t& row, const std::int16_t& col);

// `length` becomes the length of the word or run of blanks at the front of
// text, 0 for an empty text.
void WordLength(std::int16_t& length, const Text& text);

// Writes one chunk at the window's cursor and moves the cursor behind it. A
// single blank at column 1 is dropped; an empty text stops with code 5.
void WindowPutText(Session& session, std::int16_t& win, const std::int16_t& colour,
                   const Text& text);
void WindowPutText(std::int16_t& win, const std::int16_t& colour, const Text& text);
void WindowPutText(Session& session, const std::int16_t& win, const std::int16_t& colour,
                   const Text& text);
void WindowPutText(const std::int16_t& win, const std::int16_t& colour, const Text& text);

// Writes text into window `win` at its cursor, wrapped at blanks; cuts only
// words longer than a line; ends with a line advance when stayOnLine is 0.
void WindowPrint(Session& session, std::int16_t& win, const std::int16_t& colour, const Text& text,
                 const std::int16_t& stayOnLine);
void WindowPrint(std::int16_t& win, const std::int16_t& colour, const Text& text,
                 const std::int16_t& stayOnLine);
void WindowPrint(Session& session, const std::int16_t& win, const std::int16_t& colour,
                 const Text& text, const std::int16_t& stayOnLine);
void WindowPrint(const std::int16_t& win, const std::int16_t& colour, const Text& text,
                 const std::int16_t& stayOnLine);

// Moves the window's cursor to column 1 of the next interior row, or scrolls
// the interior up one row through the BIOS when it is on the last row.
void WindowNewLine(Session& session, std::int16_t& win);
void WindowNewLine(std::int16_t& win);
void WindowNewLine(Session& session, const std::int16_t& win);
void WindowNewLine(const std::int16_t& win);

template <OtherWindowVariable T>
void WindowPutText(T& win, const std::int16_t& colour, const Text& text) = delete;
template <OtherWindowVariable T>
void WindowPutText(Session& session, T& win, const std::int16_t& colour, const Text& text) = delete;
template <OtherWindowVariable T>
void WindowPrint(T& win, const std::int16_t& colour, const Text& text,
                 const std::int16_t& stayOnLine) = delete;
template <OtherWindowVariable T>
void WindowPrint(Session& session, T& win, const std::int16_t& colour, const Text& text,
                 const std::int16_t& stayOnLine) = delete;
template <OtherWindowVariable T>
void WindowNewLine(T& win) = delete;
template <OtherWindowVariable T>
void WindowNewLine(Session& session, T& win) = delete;

// Beyond the stack: any open window, named by its level (1 to windowCount,
// bottom to top), can be raised, lowered, moved, hidden and shown. A window's
// face is its frame and interior as removing the windows above it would
// reveal them; the table's rows move with their windows, and each operation
// leaves the screen as opening the windows in their new order or places,
// each followed by its face, would. Removing every window in turn, hidden
// ones too, still gives back the screen from before the first was opened.
// A level outside 1 to windowCount stops with code 9 before anything
// changes; docs/behaviour.md gives every edge.

// The window goes to the top; the windows above it move down one level each,
// keeping their order. Stops with code 9 when a save area in the new order
// would run past screenSave, as opening the windows in that order would.
void RaiseWindow(Session& session, const std::int16_t& level);
void RaiseWindow(const std::int16_t& level);

// The window goes to the bottom; the windows below it move up one level
// each. Code 9 as for RaiseWindow.
void LowerWindow(Session& session, const std::int16_t& level);
void LowerWindow(const std::int16_t& level);

// The window's top-left corner goes to row, col; it keeps its level, size,
// face, cursor, colours and shadow mode. Cells off the screen there are
// dropped as OpenWindow drops them; cells of the face that were off the
// screen come back as OpenWindow draws them. Stops with code 6 where
// opening the window at row, col would overflow.
void MoveWindow(Session& session, const std::int16_t& level, const std::int16_t& row,
                const std::int16_t& col);
void MoveWindow(const std::int16_t& level, const std::int16_t& row, const std::int16_t& col);

// The window keeps its level and face but covers nothing, as if it had never
// been opened. Output into it goes to its face, not to the screen. Hiding a
// hidden window changes nothing.
void HideWindow(Session& session, const std::int16_t& level);
void HideWindow(const std::int16_t& level);

// A hidden window comes back at its level with its face as it is now.
// Showing a shown window changes nothing.
void ShowWindow(Session& session, const std::int16_t& level);
void ShowWindow(const std::int16_t& level);

}  // namespace popwin
