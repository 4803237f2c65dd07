#include "term/capability.hpp"

#include <curses.h>
#include <term.h>

#include <cctype>
#include <cstring>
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

// A C string, so that the capability as the description holds it goes
// through without a copy: a present sends many, and a copy of one longer
// than a short string allocates.
void AppendText(std::string& bytes, const char* text, bool parametrized, int first, int second) {
  if (text[0] == '\0') return;
  if (!parametrized) {
    bytes += text;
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

}  // namespace popwin::term
