/*
 * Checks how input read from curses turns into emulated PC keys. Table rows give a result kind and
 * code in the manner of get_wch: OK marks a character, KEY_CODE_YES a curses function key.
 * KeyOfCurses is tested for keys that have a PC word, for F1 to F10 and for input it refuses;
 * AltKeyOfCurses is tested for the key that follows an Escape.
 */
#include "term/key_words.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>

namespace popwin::term {
namespace {

using emu::Key;
using Kind = emu::Key::Kind;

TEST(KeyWordsTest, CursesKeysBecomeThePcKeys) {
  struct Case {
    int kind;
    wint_t code;
    std::uint16_t word;
    Kind consoleKind;
  };
  // A word holds the PC scan code in its high byte and the character in its low byte: 'a' is
  // 0x1E61, scan code 0x1E and character 0x61. Ctrl-A keeps the scan code and gives 0x1E01. The
  // characters beyond ASCII carry no scan code here, so 0xE9 becomes just its code page 437 code,
  // 0x82.
  const Case cases[] = {
      {OK, L'\r', KeyEnter, Kind::Enter},
      {OK, L'\n', KeyEnter, Kind::Enter},
      {KEY_CODE_YES, KEY_ENTER, KeyEnter, Kind::Enter},
      {OK, 0x1B, KeyEscape, Kind::Escape},
      {OK, 0x7F, KeyBackspace, Kind::Backspace},
      {OK, 0x08, KeyBackspace, Kind::Backspace},
      {KEY_CODE_YES, KEY_BACKSPACE, KeyBackspace, Kind::Backspace},
      {OK, L'\t', KeyTab, Kind::Character},
      {KEY_CODE_YES, KEY_BTAB, KeyShiftTab, Kind::Character},
      {KEY_CODE_YES, KEY_UP, KeyUp, Kind::Character},
      {KEY_CODE_YES, KEY_DOWN, KeyDown, Kind::Character},
      {KEY_CODE_YES, KEY_LEFT, KeyLeft, Kind::LeftArrow},
      {KEY_CODE_YES, KEY_RIGHT, KeyRight, Kind::Character},
      {KEY_CODE_YES, KEY_HOME, KeyHome, Kind::Character},
      {KEY_CODE_YES, KEY_END, KeyEnd, Kind::Character},
      {KEY_CODE_YES, KEY_PPAGE, KeyPageUp, Kind::Character},
      {KEY_CODE_YES, KEY_NPAGE, KeyPageDown, Kind::Character},
      {KEY_CODE_YES, KEY_IC, KeyInsert, Kind::Character},
      {KEY_CODE_YES, KEY_DC, KeyDelete, Kind::Character},
      {KEY_CODE_YES, KEY_F(1), 0x3B00, Kind::Character},
      {KEY_CODE_YES, KEY_F(5), 0x3F00, Kind::Character},
      {KEY_CODE_YES, KEY_F(10), 0x4400, Kind::Character},
      {OK, L'a', 0x1E61, Kind::Character},
      {OK, L'Q', 0x1051, Kind::Character},
      {OK, L'7', 0x0837, Kind::Character},
      {OK, L'~', 0x297E, Kind::Character},
      {OK, 0x01, 0x1E01, Kind::Character},
      // Characters code page 437 has, typed as their codes.
      {OK, 0xE9, 0x0082, Kind::Character},
      {OK, 0xFC, 0x0081, Kind::Character},
      {OK, 0xA3, 0x009C, Kind::Character},
      {OK, 0x2591, 0x00B0, Kind::Character},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.code);
    const std::optional<Key> key = KeyOfCurses(c.kind, c.code);
    // Ends the test at a missing key, since reading through an empty optional is undefined.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->word, c.word);
    EXPECT_EQ(key->kind, c.consoleKind);
  }
}

// Keys the PC keyboard has no word for are not keys at all, as before.
// Each F key by its own word, 0x3B00 for F1 on to 0x4400 for F10.
TEST(KeyWordsTest, EveryFunctionKeyHasItsOwnWord) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(::testing::Message() << "F" << n);
    const std::optional<Key> key = KeyOfCurses(KEY_CODE_YES, static_cast<wint_t>(KEY_F(n)));
    ASSERT_TRUE(key.has_value());
    // For F5 this is 0x3B00 + 4 * 0x100 = 0x3F00.
    EXPECT_EQ(key->word, KeyF1 + (n - 1) * 0x100);
  }
}

TEST(KeyWordsTest, OtherKeysAreNone) {
  struct Case {
    int kind;
    wint_t code;
  };
  // 0x20AC, the euro sign, is not in code page 437; 0x263A is refused although that page draws it
  // at code 1, which as input is Ctrl-A.
  for (const Case& c :
       {Case{KEY_CODE_YES, KEY_F(11)}, Case{KEY_CODE_YES, KEY_F(12)}, Case{KEY_CODE_YES, KEY_MOUSE},
        Case{OK, 0}, Case{OK, 0x20AC}, Case{OK, 0x263A}}) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.code);
    EXPECT_FALSE(KeyOfCurses(c.kind, c.code).has_value());
  }
}

// What an Escape followed at once by a key means: Alt with a letter or digit
// is one key, any other key stays a key of its own.
TEST(KeyWordsTest, EscapeBeforeALetterOrDigitIsAnAltKey) {
  struct Case {
    int kind;
    wint_t code;
    std::uint16_t word;  // 0: no Alt key
  };
  for (const Case& c :
       {Case{OK, L'f', 0x2100}, Case{OK, L'F', 0x2100}, Case{OK, L'x', 0x2D00},
        Case{OK, L'1', 0x7800}, Case{OK, L'9', 0x8000}, Case{OK, L'0', 0x8100}, Case{OK, L'-', 0},
        Case{OK, 0x1B, 0}, Case{OK, 0xE9, 0}, Case{KEY_CODE_YES, KEY_UP, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.code);
    const std::optional<Key> key = AltKeyOfCurses(c.kind, c.code);
    EXPECT_EQ(key.has_value(), c.word != 0);
    if (key) {
      EXPECT_EQ(key->word, c.word);
      // The word keeps no letter case: F and f both give 0x2100, and AltKeyCharacter returns f for
      // either, here 0x46 - 0x41 + 0x61 = 0x66.
      EXPECT_EQ(emu::AltKeyCharacter(key->word),
                c.code >= L'A' && c.code <= L'Z' ? c.code - L'A' + L'a' : c.code);
    }
  }
}

}  // namespace
}  // namespace popwin::term
