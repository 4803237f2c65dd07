// The keys of `keys "..."`: bytes as the keys that type them, and the other
// keys by their names in braces, such as {Enter} or {PgDn}.
#pragma once

#include <cstdint>
#include <vector>

#include "popwin/emu/keys.hpp"
#include "tools/script/lexer.hpp"

namespace popwin::script {

// One entry of the queue: a key, or a look at the screen taken when the
// keyboard reaches it, between two keys.
struct ScriptKey {
  enum class Look : std::uint8_t { None, Show, Attrs };
  emu::Key key;
  Look look = Look::None;
};

// Decodes the string: `\"`, `\\` and `\xHH` as in any string, each other byte
// as the key that types it, `{Name}` as the named key ({Enter}, {Esc}, {Tab},
// {BackTab}, {Backspace}, {Up}, {Down}, {Left}, {Right}, {Home}, {End},
// {PgUp}, {PgDn}, {Ins}, {Del}, {F1} to {F10}), and {show} and {attrs} as
// looks at the screen; then the repeat. A literal brace is `\x7b`. Throws
// ScriptError for another name, a brace without its closing one, another
// escape, or more than 32,767 entries.
[[nodiscard]] std::vector<ScriptKey> DecodeKeyNames(const Token& token);

}  // namespace popwin::script
