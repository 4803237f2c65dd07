// Which terminal description gives 24-bit colour when the user's terminal
// says it has it (COLORTERM) but TERM names a description without it.
#pragma once

#include <optional>
#include <string>

namespace popwin::term {

// The direct-colour form of TERM's terminal, "<name>-direct" for the part of
// TERM before its first '-' (xterm-256color: xterm-direct, tmux-256color:
// tmux-direct), when COLORTERM is truecolor or 24bit in any letter case;
// nothing otherwise, and nothing when TERM is unset or already names a
// direct-colour form. Whether the description database has it is for the
// caller to find out.
[[nodiscard]] std::optional<std::string> DirectColourTerminal(const char* term,
                                                              const char* colourTerm);

}  // namespace popwin::term
