#include "term/capability.hpp"

#include <curses.h>
#include <term.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace popwin::term {

namespace {

// tputs hands its bytes to a function without context, one at a time.
std::string* padded = nullptr;

int AppendByte(int byte) {
  padded->push_back(static_cast<char>(byte));
  return byte;
}

// The length of the padding that starts `text` ("$<5>", "$<2.5*/>"), or 0
// where it is not one: then the terminal library sends "$<" as text too.
std::size_t PaddingLength(std::string_view text) {
  if (text.size() < 3 || text[0] != '$' || text[1] != '<') return 0;
  std::size_t at = 2;
  const std::size_t digits = at;
  while (at < text.size() &&
         (std::isdigit(static_cast<unsigned char>(text[at])) != 0 || text[at] == '.')) {
    ++at;
  }
  if (at == digits) return 0;
  while (at < text.size() && (text[at] == '*' || text[at] == '/')) ++at;
  return at < text.size() && text[at] == '>' ? at + 1 : 0;
}

// From `at`, just after a %t that found its condition false or an %e
// reached at the end of a part taken, past the %e (`toElse`) or the %; that
// closes the conditional, nested ones skipped whole. The end when there is
// none, as the terminal library takes it.
std::size_t SkipPart(std::string_view text, std::size_t at, bool toElse) {
  int depth = 0;
  while (at < text.size()) {
    if (text[at++] != '%' || at == text.size()) continue;
    const char c = text[at++];
    if (c == '\'') {
      at += 2;  // the character and the closing quote
    } else if (c == '{') {
      while (at < text.size() && text[at++] != '}') {
      }
    } else if (c == 'p' || c == 'P' || c == 'g') {
      ++at;
    } else if (c == '?') {
      ++depth;
    } else if (c == ';') {
      if (depth-- == 0) return at;
    } else if (c == 'e' && toElse && depth == 0) {
      return at;
    }
  }
  return text.size();
}

// The terminal library's parameter language for the capabilities a present
// sends (numbers in decimal, constants, arithmetic, comparisons and
// conditionals on two parameters), interpreted here: its own formatter
// costs a call ten to a hundred times as much, and a full redraw formats
// hundreds of movements and colours. False, with nothing appended, for
// anything else (characters, strings, variables, a printf format, a number
// out of range): that is left to the library.
bool AppendInterpreted(std::string& bytes, std::string_view text, int first, int second) {
  std::array<std::int64_t, 9> parameters{first, second};
  std::array<std::int64_t, 20> stack{};
  std::size_t depth = 0;
  bool incremented = false;
  // Where no parameter is named, the library pushes them all first, as
  // the older descriptions meant.
  bool named = false;
  const auto push = [&](std::int64_t value) {
    if (depth == stack.size() || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
      return false;
    }
    stack[depth++] = value;
    return true;
  };
  // An empty stack gives 0, as the library's does.
  const auto pop = [&]() -> std::int64_t { return depth == 0 ? 0 : stack[--depth]; };
  const std::size_t start = bytes.size();
  const auto refuse = [&] {
    bytes.resize(start);
    return false;
  };
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at++];
    if (c != '%') {
      bytes += c;
      continue;
    }
    if (at == text.size()) return refuse();
    const char op = text[at++];
    bool pushed = true;
    switch (op) {
      case '%':
        bytes += '%';
        break;
      case 'd': {
        std::array<char, 24> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), pop()).ptr;
        bytes.append(digits.data(), end);
        break;
      }
      case 'p':
        if (at == text.size() || text[at] < '1' || text[at] > '9') return refuse();
        pushed = push(parameters[static_cast<std::size_t>(text[at++] - '1')]);
        named = true;
        break;
      case '\'':
        if (at + 1 >= text.size() || text[at + 1] != '\'') return refuse();
        pushed = push(static_cast<unsigned char>(text[at]));
        at += 2;
        break;
      case '{': {
        std::int64_t value = 0;
        const char* const from = text.data() + at;
        const char* const to = text.data() + text.size();
        // Digits only: the library reads no sign.
        if (from == to || std::isdigit(static_cast<unsigned char>(*from)) == 0) return refuse();
        const std::from_chars_result read = std::from_chars(from, to, value);
        if (read.ec != std::errc() || read.ptr == to || *read.ptr != '}') return refuse();
        at = static_cast<std::size_t>(read.ptr - text.data()) + 1;
        pushed = push(value);
        break;
      }
      case 'i':
        // Once, however often it is written.
        if (!incremented) {
          ++parameters[0];
          ++parameters[1];
          incremented = true;
        }
        break;
      case '+':
      case '-':
      case '*':
      case '/':
      case 'm':
      case '&':
      case '|':
      case '^':
      case '=':
      case '<':
      case '>':
      case 'A':
      case 'O': {
        const std::int64_t right = pop();
        const std::int64_t left = pop();
        std::int64_t value = 0;
        switch (op) {
          case '+':
            value = left + right;
            break;
          case '-':
            value = left - right;
            break;
          case '*':
            value = left * right;
            break;
          // The library gives 0 for a division by 0.
          case '/':
            value = right == 0 ? 0 : left / right;
            break;
          case 'm':
            value = right == 0 ? 0 : left % right;
            break;
          case '&':
            value = left & right;
            break;
          case '|':
            value = left | right;
            break;
          case '^':
            value = left ^ right;
            break;
          case '=':
            value = left == right;
            break;
          case '<':
            value = left < right;
            break;
          case '>':
            value = left > right;
            break;
          case 'A':
            value = left != 0 && right != 0;
            break;
          default:
            value = left != 0 || right != 0;
            break;
        }
        pushed = push(value);
        break;
      }
      case '!':
        pushed = push(pop() == 0);
        break;
      case '~':
        pushed = push(~pop());
        break;
      case '?':
      case ';':
        break;
      case 't':
        if (pop() == 0) at = SkipPart(text, at, true);
        break;
      case 'e':
        at = SkipPart(text, at, false);
        break;
      default:
        return refuse();
    }
    if (!pushed) return refuse();
  }
  return named || refuse();
}

// A C string, so that the capability as the description holds it goes
// through without a copy: a present sends many, and a copy of one longer
// than a short string allocates.
void AppendText(std::string& bytes, const char* text, bool parametrized, int first, int second) {
  if (text[0] == '\0') return;
  if (!parametrized) {
    bytes += text;
  } else if (AppendInterpreted(bytes, text, first, second)) {
    return;
  } else if (const char* expanded = tiparm(text, first, second)) {
    bytes += expanded;
  }
}

}  // namespace

std::string CapabilityString(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? std::string() : value;
}

void AppendCapability(std::string& bytes, const char* capability, int first, int second) {
  if (capability == nullptr) return;
  const bool parametrized = std::strchr(capability, '%') != nullptr;
  // Most descriptions have no padding in the strings a present sends, and a
  // present sends many: those go at once.
  if (std::strstr(capability, "$<") == nullptr) {
    AppendText(bytes, capability, parametrized, first, second);
    return;
  }
  // Each stretch between two paddings takes the parameters on its own: no
  // description carries a parameter's working across a padding.
  const std::string_view whole(capability);
  std::string text;
  for (std::size_t at = 0; at < whole.size();) {
    const std::size_t length = PaddingLength(whole.substr(at));
    if (length == 0) {
      text += whole[at++];
      continue;
    }
    AppendText(bytes, text.c_str(), parametrized, first, second);
    text.clear();
    const std::string padding(whole.substr(at, length));
    padded = &bytes;
    tputs(padding.c_str(), 1, AppendByte);
    padded = nullptr;
    at += length;
  }
  AppendText(bytes, text.c_str(), parametrized, first, second);
}

bool DecimalCapability::Compile(std::string_view capability) {
  compiled_ = false;
  count_ = 0;
  increment_ = false;
  std::size_t length = 0;
  std::uint8_t from = 0;
  bool named = false;
  for (std::size_t at = 0; at < capability.size(); ++at) {
    const char c = capability[at];
    const std::string_view rest = capability.substr(at + 1);
    if (c == '$' && rest.starts_with('<')) return false;
    if (c == '%') {
      if (rest.starts_with('%')) {
        at += 1;
      } else if (rest.starts_with('i')) {
        // The library adds 1 once, and only to what is printed after.
        if (count_ > 0) return false;
        increment_ = true;
        at += 1;
        continue;
      } else if ((rest.starts_with("p1%d") || rest.starts_with("p2%d")) &&
                 count_ + 1u < kMaxPieces) {
        const auto to = static_cast<std::uint8_t>(length);
        pieces_[count_++] = Piece{from, to, static_cast<std::uint8_t>(rest[1] - '0')};
        from = to;
        named = true;
        at += 4;
        continue;
      } else {
        return false;
      }
    }
    if (length == text_.size()) return false;
    text_[length++] = c;
  }
  // Without a parameter named the library pushes them all, as the older
  // descriptions meant: left to it.
  if (!named) return false;
  pieces_[count_++] = Piece{from, static_cast<std::uint8_t>(length), 0};
  compiled_ = true;
  return true;
}

void DecimalCapability::Append(std::string& bytes, int first, int second) const {
  if (increment_) {
    ++first;
    ++second;
  }
  for (std::size_t at = 0; at < count_; ++at) {
    const Piece& piece = pieces_[at];
    bytes.append(text_.data() + piece.from, piece.to - piece.from);
    if (piece.parameter == 0) continue;
    std::array<char, 12> digits{};
    const int value = piece.parameter == 1 ? first : second;
    bytes.append(digits.data(),
                 std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
  }
}

}  // namespace popwin::term
