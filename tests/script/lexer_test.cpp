/*
 * Checks how a script line is split into tokens and how string tokens become text or keys. The
 * work has two stages: LexLine finds the tokens, reads integers and checks quotes and repeat
 * counts, and DecodeText or DecodeKeys later resolves the escapes and applies the repeat. The two
 * helpers turn a ScriptError into its message, so that the error tables can compare plain strings.
 */
#include "tools/script/lexer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace popwin::script {
namespace {

// The message a line's lexing stops with, or "" when it lexes.
std::string LexError(std::string_view line) {
  try {
    (void)LexLine(line);
  } catch (const ScriptError& error) {
    return error.what;
  }
  return "";
}

// Decodes the first token of the line, as keys or as text, and returns the error message or "".
// The line must hold at least one token, because at(0) throws an exception that is not caught
// here.
std::string DecodeError(std::string_view line, bool asKeys) {
  try {
    const std::vector<Token> tokens = LexLine(line);
    if (asKeys) {
      (void)DecodeKeys(tokens.at(0));
    } else {
      (void)DecodeText(tokens.at(0));
    }
  } catch (const ScriptError& error) {
    return error.what;
  }
  return "";
}

TEST(Lexer, IntegersTakeASignAndDecimalOrHexDigits) {
  struct Case {
    const char* spelling;
    std::int16_t value;
  };
  // The sign counts before the range is checked: -32768 and -0x8000 fit, though 32768 without a
  // sign does not.
  for (const Case& c : {Case{"32", 32}, Case{"-1", -1}, Case{"+7", 7}, Case{"0x20", 0x20},
                        Case{"-0x1", -1}, Case{"0xfF", 255}, Case{"007", 7}, Case{"32767", 32767},
                        Case{"-32768", -32768}, Case{"0x7fff", 32767}, Case{"-0x8000", -32768}}) {
    SCOPED_TRACE(c.spelling);
    const std::vector<Token> tokens = LexLine(c.spelling);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, TokenKind::Integer);
    EXPECT_EQ(tokens[0].number, c.value);
  }
}

TEST(Lexer, IntegersOutsideSixteenBitsOrMisspeltAreErrors) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Hex digits are a value and not a bit pattern, so 0xFFFF is refused instead of becoming -1. The
  // twenty-digit row has a value too large even for 64 bits, so the range check must hold however
  // long the number is.
  for (const Case& c : {Case{"32768", "integer out of range: 32768"},
                        Case{"-32769", "integer out of range: -32769"},
                        Case{"0x8000", "integer out of range: 0x8000"},
                        Case{"0xFFFF", "integer out of range: 0xFFFF"},
                        Case{"99999999999999999999", "integer out of range: 99999999999999999999"},
                        Case{"12x", "bad integer 12x"}, Case{"0x", "bad integer 0x"},
                        Case{"0xg1", "bad integer 0xg1"}, Case{"-", "bad integer -"},
                        Case{"0X20", "bad integer 0X20"}, Case{"--1", "bad integer --1"},
                        Case{"1.5", "bad integer 1.5"}}) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LexError(c.line), c.message);
  }
}

TEST(Lexer, BlanksTabsAndCommentsSeparateTokens) {
  // A comment may follow a number with no blank between them, while a # inside quotes belongs to
  // the string. That leaves five tokens: the name, 1, 2, the string and 7.
  const std::vector<Token> tokens = LexLine("\tPutText  1\t0x2 \"a # b\" 7# the rest");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].kind, TokenKind::Name);
  EXPECT_EQ(tokens[0].spelling, "PutText");
  EXPECT_EQ(tokens[2].number, 2);
  EXPECT_EQ(DecodeText(tokens[3]), "a # b");
  EXPECT_EQ(tokens[4].number, 7);
  EXPECT_TRUE(LexLine("   # only a comment").empty());
  EXPECT_TRUE(LexLine("").empty());
}

TEST(Lexer, StringsDecodeTheirEscapesAndRepeat) {
  struct Case {
    const char* name;
    std::string line;
    std::string text;
  };
  // The row with hex bytes gives its length explicitly, since a plain literal would end at the
  // zero byte. The escaped quote before *2 checks that the repeat is looked for after the real
  // closing quote.
  for (const Case& c : {
           Case{"plain", R"("abc")", "abc"},
           Case{"empty", R"("")", ""},
           Case{"quote and backslash", R"("a\"b\\c")", "a\"b\\c"},
           Case{"hex bytes, either case", R"("\x00\xDA\xff")", std::string("\0\xda\xff", 3)},
           Case{"other bytes stand for themselves", "\"\t\x01\xb3 #\"", "\t\x01\xb3 #"},
           Case{"repeated", R"(" "*3)", "   "},
           Case{"repeated zero times", R"("ab"*0)", ""},
           Case{"repeat after escapes", R"("\x41\""*2)", "A\"A\""},
           Case{"the longest text", R"("a"*32767)", std::string(32767, 'a')},
       }) {
    SCOPED_TRACE(c.name);
    const std::vector<Token> tokens = LexLine(c.line);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, TokenKind::String);
    EXPECT_EQ(DecodeText(tokens[0]), c.text);
  }
}

TEST(Lexer, BadStringsAreErrors) {
  struct Case {
    const char* line;
    const char* message;
  };
  // In the second row the backslash escapes the last quote, so the string has no end. Repeat
  // counts take decimal digits alone, with no sign and no hex, unlike integers.
  for (const Case& c : {
           Case{R"(echo "abc)", "unterminated string"},
           Case{R"(echo "abc\")", "unterminated string"},
           Case{R"(echo "a"*)", "bad repeat count *"},
           Case{R"(echo "a"*x)", "bad repeat count *x"},
           Case{R"(echo "a"*-1)", "bad repeat count *-1"},
           Case{R"(echo "a"*0x2)", "bad repeat count *0x2"},
           Case{R"(echo "a"*32768)", "repeat count out of range: *32768"},
           Case{R"(echo "a"b)",
                "a string must be followed by a blank, a tab or the end of the line"},
           Case{R"(echo "a""b")",
                "a string must be followed by a blank, a tab or the end of the line"},
       }) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LexError(c.line), c.message);
  }
}

TEST(Lexer, BadEscapesAndOverlongTextsAreErrorsWhenDecoded) {
  struct Case {
    const char* line;
    bool asKeys;
    const char* message;
  };
  // A repeat count of 16384 is fine by itself and passes LexLine; two bytes times 16384 make
  // 32768, one more than a text may hold. The escape \b is an error here because it is decoded as
  // text, and would be a key in DecodeKeys.
  for (const Case& c : {
           Case{R"("\q")", false, "bad escape \\q in string"},
           Case{R"("\b")", false, "bad escape \\b in string"},
           Case{R"("\x4")", false, "bad escape \\x4 in string"},
           Case{R"("\xg0")", false, "bad escape \\xg0 in string"},
           Case{R"("\q")", true, "bad escape \\q in string"},
           Case{R"("ab"*16384)", false, "string longer than 32767 bytes"},
           Case{R"("ab"*16384)", true, "string longer than 32767 bytes"},
       }) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(DecodeError(c.line, c.asKeys), c.message);
  }
}

TEST(Lexer, KeysAddBackspaceLeftArrowAndEscape) {
  using Kind = emu::Key::Kind;
  // Six keys typed twice give twelve. The repeat applies to the decoded keys, so an escape counts
  // as one key however many characters spell it.
  const std::vector<Token> tokens = LexLine(R"("a\b\l\e\x08\\"*2)");
  const std::vector<emu::Key> keys = DecodeKeys(tokens.at(0));
  const std::vector<Kind> kinds = {Kind::Character, Kind::Backspace, Kind::LeftArrow,
                                   Kind::Escape,    Kind::Character, Kind::Character};
  // Must stop the test on a mismatch, since the checks at the end index keys 4 and 5 directly.
  ASSERT_EQ(keys.size(), 2 * kinds.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    SCOPED_TRACE(k);
    // The remainder maps the second round, keys 6 to 11, back onto the same six kinds.
    EXPECT_EQ(keys[k].kind, kinds[k % kinds.size()]);
  }
  // \x08 types the byte 8, which is not the Backspace key.
  EXPECT_EQ(keys[4].code, 8);
  EXPECT_EQ(keys[5].code, '\\');
}

}  // namespace
}  // namespace popwin::script
