/*
 * Checks Printable against chosen strings and then against all 256 byte values, so that no control
 * or high byte can reach the output raw.
 */
#include "popwin/common/printable.hpp"

#include <gtest/gtest.h>

#include <string>

namespace popwin {
namespace {

TEST(PrintableTest, EscapesEveryByteOutsidePrintableAscii) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  for (const Case& c :
       {Case{"plain text, 0-9 ~!", "plain text, 0-9 ~!"}, Case{"\x1b]0;t\x07", "\\x1b]0;t\\x07"},
        Case{"\x9b\x7f\xff", "\\x9b\\x7f\\xff"}, Case{std::string("a\0b", 3), "a\\x00b"},
        Case{"\r\n\t", "\\x0d\\x0a\\x09"}, Case{"say \"\\q\"", "say \\\"\\\\q\\\""},
        Case{"", ""}}) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Printable(c.bytes), c.shown);
  }
  // Every byte value: nothing below 0x20, nor 0x7F and above, comes out.
  std::string every;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
  for (const char c : Printable(every)) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison.
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(static_cast<unsigned char>(c));
  }
}

}  // namespace
}  // namespace popwin
