#include "term/headless.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/temp_file.hpp"

namespace popwin::emu {

// Found by argument lookup, for the comparisons and messages of this file.
static bool operator==(const Key& a, const Key& b) { return a.kind == b.kind && a.code == b.code; }

[[maybe_unused]] static std::ostream& operator<<(std::ostream& out, const Key& key) {
  return out << "kind " << static_cast<int>(key.kind) << " code " << int{key.code};
}

}  // namespace popwin::emu

namespace popwin::term {
namespace {

using emu::Key;
using Kind = emu::Key::Kind;

TEST(HeadlessTest, OnlyTwoTerminalsAndANamedTerminalGoLive) {
  struct Case {
    bool input, output;
    const char* term;
    bool headless;
  };
  for (const Case& c : {Case{true, true, "xterm-256color", false}, Case{false, true, "xterm", true},
                        Case{true, false, "xterm", true}, Case{false, false, "xterm", true},
                        Case{true, true, nullptr, true}, Case{true, true, "", true},
                        Case{true, true, "dumb", true}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.input << c.output << " TERM=" << (c.term != nullptr ? c.term : "(unset)"));
    EXPECT_EQ(ChooseHeadless(c.input, c.output, c.term), c.headless);
  }
}

std::vector<Key> AllKeys(const std::string& bytes) {
  testing::TempFile input(bytes);
  LineKeys keys(input.Fd());
  std::vector<Key> typed;
  for (Key key = keys.Next(); key.kind != Kind::EndOfInput; key = keys.Next()) {
    typed.push_back(key);
  }
  // The end stays the end.
  EXPECT_EQ(keys.Next().kind, Kind::EndOfInput);
  return typed;
}

TEST(HeadlessTest, BytesBecomeKeysLineByLine) {
  const Key enter = Key::Of(Kind::Enter);
  const Key backspace = Key::Of(Kind::Backspace);
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {enter}},
      {"ab\n", {Key::Typed('a'), Key::Typed('b'), enter}},
      {"a\x08\x7f\n", {Key::Typed('a'), backspace, backspace, enter}},
      {"x\x1b\n", {Key::Typed('x'), Key::Of(Kind::Escape), enter}},
      {"a\r\nb\r\n", {Key::Typed('a'), enter, Key::Typed('b'), enter}},
      {std::string("\x01\t\x80\xff~ \0", 7) + "\n", {Key::Typed('~'), Key::Typed(' '), enter}},
      // The last line counts without its line feed; a line feed at the end
      // adds no empty line after it.
      {"end", {Key::Typed('e'), Key::Typed('n'), Key::Typed('d'), enter}},
      {"\x01", {enter}},
      {"a\n\n", {Key::Typed('a'), enter, enter}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.bytes << '"');
    EXPECT_EQ(AllKeys(c.bytes), c.keys);
  }
}

TEST(HeadlessTest, LineLongerThanAnyBufferIsTypedWhole) {
  const std::string line(1'000'000, 'q');
  testing::TempFile input(line + "\nz");
  LineKeys keys(input.Fd());
  int typed = 0;
  Key key = keys.Next();
  for (; key == Key::Typed('q'); key = keys.Next()) ++typed;
  EXPECT_EQ(typed, 1'000'000);
  EXPECT_EQ(key, Key::Of(Kind::Enter));
  EXPECT_EQ(keys.Next(), Key::Typed('z'));
  EXPECT_EQ(keys.Next(), Key::Of(Kind::Enter));
  EXPECT_EQ(keys.Next(), Key::Of(Kind::EndOfInput));
}

TEST(HeadlessTest, UnreadableInputIsTheEndOfInput) {
  LineKeys keys(-1);
  EXPECT_EQ(keys.Next(), Key::Of(Kind::EndOfInput));
}

}  // namespace
}  // namespace popwin::term
