// The script's lexical rules: one line as tokens (names, integers, strings),
// and a string token's bytes as text or as keys for the console's line input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "popwin/emu/keys.hpp"

namespace popwin::script {

// A script error's message, without the line number the interpreter adds.
struct ScriptError {
  std::string what;
};

enum class TokenKind : std::uint8_t { Name, Integer, String };

struct Token {
  TokenKind kind = TokenKind::Name;
  // As written: the name, the integer's digits, or the string with its quotes
  // and repeat count; messages quote it.
  std::string spelling;
  std::int16_t number = 0;  // Integer
  // String: the bytes between the quotes, escapes still undecoded, because
  // what an escape means depends on the argument (text or keys).
  std::string body;
  std::int16_t repeat = 1;  // String: the N of "..."*N
};

// Splits one line (without its line end) into tokens. A `#` outside a string
// ends the line; blanks and tabs separate tokens. Throws ScriptError for a
// malformed or out-of-range integer, an unterminated string, a bad repeat
// count or a string not followed by a separator.
[[nodiscard]] std::vector<Token> LexLine(std::string_view line);

// The bytes a string stands for: `\"`, `\\` and `\xHH` decoded, every other
// byte as it is, then repeated. Throws ScriptError for any other escape and
// for a result longer than 32,767 bytes, the longest text the system takes.
[[nodiscard]] std::string DecodeText(const Token& token);

// The keys a string types: as DecodeText, plus `\b` Backspace, `\l` the
// left-arrow key and `\e` Escape.
[[nodiscard]] std::vector<emu::Key> DecodeKeys(const Token& token);

}  // namespace popwin::script
