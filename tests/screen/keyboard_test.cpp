// The keyboard: the BIOS words of the keys, reading them from the machine's
// key source, asking whether one is waiting, and the console's line input
// beside it.
#include "popwin/screen/keyboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popwin/screen/console.hpp"
#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using emu::Key;
using Kind = emu::Key::Kind;

using KeyboardTest = testing::FreshScreen;

TEST(KeyWordTest, EachCodeHasThePcKeysWord) {
  struct Case {
    std::uint8_t code;
    std::uint16_t word;
  };
  const Case cases[] = {
      {'a', 0x1E61},  {'A', 0x1E41},  {'z', 0x2C7A},  {'q', 0x1071},  {'m', 0x326D},
      {'1', 0x0231},  {'9', 0x0A39},  {'0', 0x0B30},  {'!', 0x0221},  {')', 0x0B29},
      {'-', 0x0C2D},  {'+', 0x0D2B},  {' ', 0x3920},  {'/', 0x352F},  {'?', 0x353F},
      {'~', 0x297E},  {'"', 0x2822},  {'|', 0x2B7C},  {'\r', 0x1C0D}, {'\n', 0x1C0A},
      {0x1B, 0x011B}, {0x08, 0x0E08}, {0x09, 0x0F09}, {0x01, 0x1E01}, {0x1A, 0x2C1A},
      {0x7F, 0x0E7F}, {0x00, 0x0300}, {0x80, 0x0080}, {0xFF, 0x00FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.code});
    EXPECT_EQ(emu::PcKeyWord(c.code), c.word);
    EXPECT_EQ(Key::Typed(c.code).word, c.word);
    EXPECT_EQ(Key::Typed(c.code).kind, Kind::Character);
  }
  // Every printable code has a key of its own.
  for (int code = 32; code <= 126; ++code) {
    EXPECT_NE(emu::PcKeyWord(static_cast<std::uint8_t>(code)) >> 8, 0) << code;
  }
}

// The console's kinds come with the words of their keys, and a word gives
// back the kind the console knows its key by.
TEST(KeyWordTest, KindsAndWordsMatch) {
  struct Case {
    Kind kind;
    std::uint16_t word;
  };
  for (const Case& c : {Case{Kind::Enter, KeyEnter}, Case{Kind::Escape, KeyEscape},
                        Case{Kind::Backspace, KeyBackspace}, Case{Kind::LeftArrow, KeyLeft},
                        Case{Kind::EndOfInput, NoKey}}) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Key::Of(c.kind).word, c.word);
    EXPECT_EQ(Key::Pressed(c.word).kind, c.kind);
  }
  for (const std::uint16_t word :
       {KeyTab, KeyShiftTab, KeyUp, KeyRight, KeyDelete, KeyF10, std::uint16_t{0x1E61}}) {
    SCOPED_TRACE(word);
    const Key key = Key::Pressed(word);
    EXPECT_EQ(key.kind, Kind::Character);
    EXPECT_EQ(key.code, KeyChar(word));
    EXPECT_EQ(key.word, word);
  }
}

TEST_F(KeyboardTest, ReadKeyGivesEachWordThenNoKeyForGood) {
  TypeKeys({Key::Typed('x'), Key::Pressed(KeyUp), Key::Of(Kind::Enter)});
  std::uint16_t key = 0xFFFF;
  for (const std::uint16_t expected : {std::uint16_t{0x2D78}, KeyUp, KeyEnter, NoKey, NoKey}) {
    ReadKey(key);
    EXPECT_EQ(key, expected);
  }
  machine_.SetKeySource(emu::KeySource{});
  ReadKey(key);
  EXPECT_EQ(key, NoKey);
}

TEST_F(KeyboardTest, AWaitingKeyStaysToBeReadByEitherReading) {
  TypeKeys({Key::Typed('a'), Key::Typed('b'), Key::Of(Kind::Enter)});
  std::int16_t waiting = -1;
  KeyWaiting(waiting);
  EXPECT_EQ(waiting, 1);
  KeyWaiting(waiting);
  EXPECT_EQ(waiting, 1);
  std::uint16_t key = 0;
  ReadKey(key);
  EXPECT_EQ(key, 0x1E61);
  // The console's line input takes the key read ahead first.
  KeyWaiting(waiting);
  std::string line;
  EXPECT_EQ(ConsoleReadLine(line), LineEnd::Enter);
  EXPECT_EQ(line, "b");
  KeyWaiting(waiting);
  EXPECT_EQ(waiting, 0);
  ReadKey(key);
  EXPECT_EQ(key, NoKey);
}

// A stuffed key is read before the source's next one, even without a
// source; it takes no place a key read ahead already holds.
TEST_F(KeyboardTest, AStuffedKeyComesFirstUnlessOneIsReadAhead) {
  std::int16_t stuffed = -1;
  std::uint16_t key = 0;
  StuffKey(AltKey('w'), stuffed);
  EXPECT_EQ(stuffed, 1);
  std::int16_t waiting = 0;
  KeyWaiting(waiting);
  EXPECT_EQ(waiting, 1);
  ReadKey(key);
  EXPECT_EQ(key, 0x1100);
  ReadKey(key);
  EXPECT_EQ(key, NoKey);

  TypeKeys({Key::Typed('a'), Key::Typed('b')});
  KeyWaiting(waiting);
  StuffKey(KeyF1, stuffed);
  EXPECT_EQ(stuffed, 0);
  ReadKey(key);
  EXPECT_EQ(key, 0x1E61);
  StuffKey(KeyF1, stuffed);
  EXPECT_EQ(stuffed, 1);
  ReadKey(key);
  EXPECT_EQ(key, KeyF1);
  ReadKey(key);
  EXPECT_EQ(key, 0x3062);
}

struct PollingSource {
  bool ready = false;
  int reads = 0;
};

TEST_F(KeyboardTest, ASourceThatWouldWaitIsAskedFirstAndNotRead) {
  PollingSource source;
  machine_.SetKeySource(emu::KeySource{
      [](void* context) {
        ++static_cast<PollingSource*>(context)->reads;
        return Key::Pressed(KeyF1);
      },
      &source, [](void* context) { return static_cast<PollingSource*>(context)->ready; }});
  std::int16_t waiting = -1;
  KeyWaiting(waiting);
  EXPECT_EQ(waiting, 0);
  EXPECT_EQ(source.reads, 0);
  source.ready = true;
  KeyWaiting(waiting);
  EXPECT_EQ(waiting, 1);
  EXPECT_EQ(source.reads, 1);
  // A new source starts without the key read ahead from the old one.
  TypeKeys({Key::Typed('n')});
  std::uint16_t key = 0;
  ReadKey(key);
  EXPECT_EQ(key, 0x316E);
  KeyWaiting(waiting);
  EXPECT_EQ(waiting, 0);
}

TEST_F(KeyboardTest, NoSourceMeansNoKeyWaiting) {
  std::int16_t waiting = -1;
  KeyWaiting(waiting);
  EXPECT_EQ(waiting, 0);
}

// Keys without a line-editing meaning reach the console as characters it
// ignores, so a line reads as it always did whatever else is typed.
TEST_F(KeyboardTest, TheLineInputIgnoresKeysThatAreNotCharacters) {
  std::vector<Key> keys;
  for (const std::uint16_t word :
       {std::uint16_t{0x1E61}, KeyUp, KeyDown, KeyRight, KeyTab, KeyShiftTab, KeyHome, KeyEnd,
        KeyPageUp, KeyPageDown, KeyInsert, KeyDelete, KeyF1, KeyF10, std::uint16_t{0x1E01},
        std::uint16_t{0x3062}, KeyLeft, std::uint16_t{0x2E63}, KeyEnter}) {
    keys.push_back(Key::Pressed(word));
  }
  TypeKeys(keys);
  std::string line;
  EXPECT_EQ(ConsoleReadLine(line), LineEnd::Enter);
  EXPECT_EQ(line, "ac");
}

}  // namespace
}  // namespace popwin
