// The standard peer: the same window stack and the same demo cycle written
// with the curses library and its panel library, as a program of that
// library would: a framed window and a scrolling interior window, each on a
// panel, for each popwin
// window, composed by update_panels and sent by doupdate.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "popwin/emu/machine.hpp"

namespace popwin::bench::peer {

// A terminal of the measured type and size on `output`, in the same colours
// as popwin's front-end. One at a time.
void OpenTerminal(std::FILE* output);
void CloseTerminal();

// Pushes a framed window (frame styles 1 to 4) with its title centred on the
// top frame row, at 1-based row and column like OpenWindow and TitleWindow.
void OpenWindow(int row, int col, int height, int width, std::uint8_t attr, int frameStyle,
                std::string_view title);
// Pops the top window.
void RemoveWindow();
// Word-wrapped output into window `win` (1-based), the same chunks in the
// same places as WindowPrint.
void Print(int win, int colour, std::string_view text, bool stayOnLine);

// The demo's four windows, and its twelve outputs of one line.
void PrepareDemo();
void ShowLine(std::string_view line);

// update_panels: the windows composed into the next screen.
void Compose();
// doupdate: that screen sent to the terminal, the cursor at the top left.
void Send();
// Makes the next Send redraw every cell, as after a resize.
void ForgetShown();

// The cells of the composed screen that differ from `machine`'s in glyph or
// colours.
[[nodiscard]] int CellsDifferingFrom(const emu::Machine& machine);

}  // namespace popwin::bench::peer
