/*
 * Cuts a script line into tokens and later decodes a string token into text or keys. LexLine picks
 * the kind of token from its first character and hands integers and strings to their own lexers; a
 * string's body stays undecoded until DecodeText or DecodeKeys walks it with DecodeBody and
 * multiplies the result with Repeated. Nothing is kept between calls, and bad input leaves by a
 * thrown ScriptError.
 */
#include "tools/script/lexer.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "popwin/common/printable.hpp"

namespace popwin::script {

namespace {

constexpr std::size_t kMaxTextLength = 32767;
constexpr long long kMaxRepeat = 32767;

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }
// A `#` also ends a bare word or a repeat count, so `abc#def` is the name abc and a comment.
bool EndsToken(char c) { return IsSeparator(c) || c == '#'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<int> HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Digits in `base`, at least one; the value saturates just past the 16-bit
// range so a long run of digits cannot overflow while it is read.
std::optional<long long> ParseDigits(std::string_view digits, int base) {
  // This turns a lone sign, a bare `0x` and a `*` without a count into errors.
  if (digits.empty()) return std::nullopt;
  long long value = 0;
  for (const char c : digits) {
    const std::optional<int> digit = HexValue(c);
    if (!digit || *digit >= base) return std::nullopt;
    value = value * base + *digit;
    // 65536 fails both callers' range checks, and any further digit keeps the value there: 99999
    // is read as 65536. Reading on still finds a bad digit later in the run.
    if (value > 0x10000) value = 0x10000;
  }
  return value;
}

// The spelling must not be empty; LexLine passes one that starts with a digit or a sign.
Token LexInteger(std::string_view spelling) {
  std::string_view rest = spelling;
  bool negative = false;
  if (rest.front() == '+' || rest.front() == '-') {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // The sign comes before the prefix, so `-0x10` is -16. Only a small x counts: `0X10` is a bad
  // integer.
  const bool hex = rest.size() >= 2 && rest[0] == '0' && rest[1] == 'x';
  const std::optional<long long> magnitude =
      hex ? ParseDigits(rest.substr(2), 16) : ParseDigits(rest, 10);
  if (!magnitude) throw ScriptError{"bad integer " + Printable(spelling)};
  const long long value = negative ? -*magnitude : *magnitude;
  // The sign is applied before the check, so -32768 passes and 32768 does not. `0xFFFF` is 65535
  // and out of range, not -1.
  if (!std::in_range<std::int16_t>(value)) {
    throw ScriptError{"integer out of range: " + Printable(spelling)};
  }
  Token token;
  token.kind = TokenKind::Integer;
  token.spelling = spelling;
  token.number = static_cast<std::int16_t>(value);
  return token;
}

// Lexes the string that opens `line` at `start`; `end` becomes the index
// just past it, repeat count included.
Token LexString(std::string_view line, std::size_t start, std::size_t& end) {
  // The scan steps over a backslash together with the character after it, so `\"` does not close
  // the string. A backslash at the very end carries the index past the size, hence the >= below.
  std::size_t at = start + 1;
  while (at < line.size() && line[at] != '"') at += line[at] == '\\' ? 2 : 1;
  if (at >= line.size()) throw ScriptError{"unterminated string"};
  Token token;
  token.kind = TokenKind::String;
  token.body = std::string(line.substr(start + 1, at - start - 1));
  ++at;
  if (at < line.size() && line[at] == '*') {
    std::size_t countEnd = at + 1;
    while (countEnd < line.size() && !EndsToken(line[countEnd])) ++countEnd;
    const std::string_view count = line.substr(at + 1, countEnd - at - 1);
    // A count takes no sign, and 0 is allowed: it makes the string empty.
    const std::optional<long long> repeat = ParseDigits(count, 10);
    if (!repeat) {
      throw ScriptError{"bad repeat count *" + Printable(count)};
    }
    if (*repeat > kMaxRepeat) throw ScriptError{"repeat count out of range: *" + Printable(count)};
    token.repeat = static_cast<std::int16_t>(*repeat);
    at = countEnd;
  }
  // A count has already been read up to a token's end, so this catches text right after the
  // closing quote, as in `"a"b`.
  if (at < line.size() && !EndsToken(line[at])) {
    throw ScriptError{"a string must be followed by a blank, a tab or the end of the line"};
  }
  token.spelling = std::string(line.substr(start, at - start));
  end = at;
  return token;
}

// Walks a string body: each plain byte and each escape goes to `onByte` or,
// for the key escapes when they are allowed, to `onKey`.
template <class OnByte, class OnKey>
void DecodeBody(const std::string& body, bool keysAllowed, OnByte&& onByte, OnKey&& onKey) {
  for (std::size_t at = 0; at < body.size(); ++at) {
    if (body[at] != '\\') {
      onByte(static_cast<std::uint8_t>(body[at]));
      continue;
    }
    // A body can end in a backslash when a caller cuts it into pieces; the zero then matches no
    // escape and the error below is thrown.
    const char escape = at + 1 < body.size() ? body[at + 1] : '\0';
    if (escape == '"' || escape == '\\') {
      onByte(static_cast<std::uint8_t>(escape));
      ++at;
    } else if (escape == 'x' && at + 3 < body.size() && HexValue(body[at + 2]) &&
               HexValue(body[at + 3])) {
      onByte(static_cast<std::uint8_t>(*HexValue(body[at + 2]) * 16 + *HexValue(body[at + 3])));
      // With the loop's own step this passes all four characters of `\x41`, which gave 4 * 16 + 1
      // = 65.
      at += 3;
    } else if (keysAllowed && (escape == 'b' || escape == 'l' || escape == 'e')) {
      onKey(escape == 'b'   ? emu::Key::Kind::Backspace
            : escape == 'l' ? emu::Key::Kind::LeftArrow
                            : emu::Key::Kind::Escape);
      ++at;
    } else {
      // The backslash is the escape's own, shown as written; what follows it
      // is the script's bytes.
      const std::size_t shown = escape == 'x' ? std::min<std::size_t>(4, body.size() - at) : 2;
      throw ScriptError{"bad escape \\" + Printable(body.substr(at + 1, shown - 1)) + " in string"};
    }
  }
}

template <class Item>
std::vector<Item> Repeated(const std::vector<Item>& once, std::int16_t times) {
  // Checked before anything is reserved: 11000 items three times are refused. The limit counts
  // items, which are keys rather than bytes for DecodeKeys.
  if (once.size() * static_cast<std::size_t>(times) > kMaxTextLength) {
    throw ScriptError{"string longer than 32767 bytes"};
  }
  std::vector<Item> all;
  all.reserve(once.size() * static_cast<std::size_t>(times));
  for (std::int16_t k = 0; k < times; ++k) all.insert(all.end(), once.begin(), once.end());
  return all;
}

}  // namespace

std::vector<Token> LexLine(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (IsSeparator(c)) {
      ++at;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // The start is passed by value, so LexString can write the new position into the same
      // variable.
      tokens.push_back(LexString(line, at, at));
    } else {
      // The first character is neither a separator nor `#`, so the word has at least one character
      // and the outer loop moves on. A quote inside a word does not open a string.
      const std::size_t start = at;
      while (at < line.size() && !EndsToken(line[at])) ++at;
      const std::string_view spelling = line.substr(start, at - start);
      if (IsDigit(c) || c == '+' || c == '-') {
        tokens.push_back(LexInteger(spelling));
      } else {
        Token name;
        name.spelling = spelling;
        tokens.push_back(std::move(name));
      }
    }
  }
  return tokens;
}

std::string DecodeText(const Token& token) {
  std::vector<char> once;
  // With key escapes off, `\b`, `\l` and `\e` are bad escapes and the empty handler is not
  // reached.
  DecodeBody(
      token.body, false, [&](std::uint8_t byte) { once.push_back(static_cast<char>(byte)); },
      [](emu::Key::Kind) {});
  const std::vector<char> all = Repeated(once, token.repeat);
  return std::string(all.begin(), all.end());
}

std::vector<emu::Key> DecodeKeys(const Token& token) {
  std::vector<emu::Key> once;
  DecodeBody(
      token.body, true, [&](std::uint8_t byte) { once.push_back(emu::Key::Typed(byte)); },
      [&](emu::Key::Kind kind) { once.push_back(emu::Key::Of(kind)); });
  return Repeated(once, token.repeat);
}

}  // namespace popwin::script
