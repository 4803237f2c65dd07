#include "tools/script/key_names.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "popwin/common/printable.hpp"

namespace popwin::script {

namespace {

constexpr std::size_t kMaxKeys = 32767;

struct NamedKey {
  std::string_view name;
  std::uint16_t word;
};

constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"Enter", KeyEnter},
    {"Esc", KeyEscape},
    {"Tab", KeyTab},
    {"BackTab", KeyShiftTab},
    {"Backspace", KeyBackspace},
    {"Up", KeyUp},
    {"Down", KeyDown},
    {"Left", KeyLeft},
    {"Right", KeyRight},
    {"Home", KeyHome},
    {"End", KeyEnd},
    {"PgUp", KeyPageUp},
    {"PgDn", KeyPageDown},
    {"Ins", KeyInsert},
    {"Del", KeyDelete},
    {"F1", 0x3B00},
    {"F2", 0x3C00},
    {"F3", 0x3D00},
    {"F4", 0x3E00},
    {"F5", 0x3F00},
    {"F6", 0x4000},
    {"F7", 0x4100},
    {"F8", 0x4200},
    {"F9", 0x4300},
    {"F10", KeyF10},
}};

ScriptKey Named(std::string_view name) {
  if (name == "show")
    return ScriptKey{emu::Key::Of(emu::Key::Kind::EndOfInput), ScriptKey::Look::Show};
  if (name == "attrs") {
    return ScriptKey{emu::Key::Of(emu::Key::Kind::EndOfInput), ScriptKey::Look::Attrs};
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return ScriptKey{emu::Key::Pressed(key.word)};
  }
  constexpr std::string_view kAlt = "Alt+";
  if (name.size() == kAlt.size() + 1 && name.starts_with(kAlt)) {
    const std::uint16_t word = emu::AltKeyWord(static_cast<std::uint8_t>(name.back()));
    if (word != NoKey) return ScriptKey{emu::Key::Pressed(word)};
  }
  throw ScriptError{"unknown key {" + Printable(name) + "} in string"};
}

// A byte typed as the key that types it; its kind is the one the console
// gives that key, so that 8 is the Backspace key and 13 Enter here too.
ScriptKey Typed(std::uint8_t byte) { return ScriptKey{emu::Key::Pressed(emu::PcKeyWord(byte))}; }

}  // namespace

std::vector<ScriptKey> DecodeKeyNames(const Token& token) {
  const std::string_view body = token.body;
  std::vector<ScriptKey> once;
  // No escape holds a brace, so the body is cut at its braces first and the
  // pieces between them decoded as any string is.
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t open = std::min(body.find('{', at), body.size());
    Token piece;
    piece.kind = TokenKind::String;
    piece.body = std::string(body.substr(at, open - at));
    for (const char byte : DecodeText(piece))
      once.push_back(Typed(static_cast<std::uint8_t>(byte)));
    if (open == body.size()) break;
    const std::size_t close = body.find('}', open + 1);
    if (close == std::string_view::npos) throw ScriptError{"a { without its } in string"};
    once.push_back(Named(body.substr(open + 1, close - open - 1)));
    at = close + 1;
  }
  const auto times = static_cast<std::size_t>(token.repeat);
  if (once.size() * times > kMaxKeys) throw ScriptError{"string longer than 32767 bytes"};
  std::vector<ScriptKey> all;
  all.reserve(once.size() * times);
  for (std::size_t k = 0; k < times; ++k) all.insert(all.end(), once.begin(), once.end());
  return all;
}

}  // namespace popwin::script
