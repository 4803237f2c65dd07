#include "term/headless.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/temp_file.hpp"

namespace popwin::emu {

// Found by argument lookup, for the comparisons and messages of this file.
static bool operator==(const Key& a, const Key& b) {
  return a.kind == b.kind && a.code == b.code && a.word == b.word;
}

[[maybe_unused]] static std::ostream& operator<<(std::ostream& out, const Key& key) {
  return out << "kind " << static_cast<int>(key.kind) << " code " << int{key.code} << " word "
             << key.word;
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

// One line, at a terminal only, when the TERM given cannot be used.
TEST(HeadlessTest, AtATerminalTheNoticeSaysWhyItIsHeadless) {
  struct Case {
    bool input;
    bool output;
    const char* term;
    bool unknown;
    std::string notice;
  };
  const std::string ending = "; running headless (Ctrl-D ends the input)";
  const std::string redirected = "popwin: output is not a terminal" + ending;
  for (const Case& c :
       {Case{true, true, nullptr, false, "popwin: TERM is not set" + ending},
        Case{true, true, "", false, "popwin: TERM is not set" + ending},
        Case{true, true, "dumb", false, "popwin: TERM is dumb" + ending},
        Case{true, true, "vt999", true, "popwin: unknown TERM=vt999" + ending},
        // Output sent elsewhere by the person typing: the lines are read as
        // they echo, whatever TERM says.
        Case{true, false, "xterm", false, redirected},
        Case{true, false, nullptr, false, redirected},
        // A TERM from a hostile environment is quoted, not sent.
        Case{true, true, "a\x1b]0;x\x07", true, "popwin: unknown TERM=a\\x1b]0;x\\x07" + ending},
        // No person at a terminal: a pipe or a file.
        Case{false, true, nullptr, false, ""}, Case{false, false, "vt999", true, ""}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.input << c.output << " TERM=" << (c.term ? c.term : "(unset)"));
    EXPECT_EQ(HeadlessNotice(c.input, c.output, c.term, c.unknown), c.notice);
  }
  EXPECT_LE(redirected.size(), 80u);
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

TEST(HeadlessTest, TypedKeysCarryTheirPcWords) {
  const std::vector<Key> keys = AllKeys("aZ5 \x08\x1b\n");
  std::vector<std::uint16_t> words;
  for (const Key& key : keys) words.push_back(key.word);
  EXPECT_EQ(words, (std::vector<std::uint16_t>{0x1E61, 0x2C5A, 0x0635, 0x3920, KeyBackspace,
                                               KeyEscape, KeyEnter}));
}

// The keyboard status asks Ready: a pipe with nothing in it would make Next
// wait, a pipe with a byte or at its end would not.
TEST(HeadlessTest, ReadyTellsWhetherAKeyCanBeReadWithoutWaiting) {
  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe(ends), 0);
  LineKeys keys(ends[0]);
  EXPECT_FALSE(keys.Ready());
  ASSERT_EQ(write(ends[1], "ab", 2), 2);
  EXPECT_TRUE(keys.Ready());
  EXPECT_EQ(keys.Next(), Key::Typed('a'));
  EXPECT_TRUE(keys.Ready());
  EXPECT_EQ(keys.Next(), Key::Typed('b'));
  EXPECT_FALSE(keys.Ready());
  close(ends[1]);
  EXPECT_TRUE(keys.Ready());
  EXPECT_EQ(keys.Next(), Key::Of(Kind::Enter));
  EXPECT_EQ(keys.Next(), Key::Of(Kind::EndOfInput));
  EXPECT_TRUE(keys.Ready());
  close(ends[0]);
}

TEST(HeadlessTest, UnreadableInputIsTheEndOfInput) {
  LineKeys keys(-1);
  EXPECT_EQ(keys.Next(), Key::Of(Kind::EndOfInput));
}

}  // namespace
}  // namespace popwin::term
