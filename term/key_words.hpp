// The keys the curses library reads, as the PC keyboard's: each with the
// BIOS word of the PC key, and the kind the console's line input acts on.
#pragma once

#include <cwchar>
#include <optional>

#include "popwin/emu/keys.hpp"

namespace popwin::term {

// The key for what get_wch gave: `kind` is its result (KEY_CODE_YES for a
// function key, else OK) and `code` the key or character. Enter, Escape,
// Backspace, Tab, Shift-Tab, the arrows, Home, End, PgUp, PgDn, Ins, Del, F1
// to F10, the characters 1 to 126 with their PC scan codes (the control
// characters as Ctrl with a letter), and the characters code page 437 has
// above 127 as their codes with scan code 0. Nothing for any other key: the
// PC keyboard has no word for it.
[[nodiscard]] std::optional<emu::Key> KeyOfCurses(int kind, wint_t code);

// What an Escape followed at once by this input means: the Alt key of a
// letter or digit (terminals send Alt and Meta keys as an Escape before the
// key), nothing for any other input, which is then a key of its own.
[[nodiscard]] std::optional<emu::Key> AltKeyOfCurses(int kind, wint_t code);

// For the terminal front-end: the key an Escape read from the curses
// library stands for, looking at once (without waiting) at what follows it.
// A following letter or digit makes the pair one Alt key; '[' and '<' or
// 'M' begin a mouse report, read as ReadMouseReport reads it (nothing, or
// the mouse's key); anything else is put back to be read as keys of its own.
[[nodiscard]] std::optional<emu::Key> KeyAfterEscape();

}  // namespace popwin::term
