#include "term/capability.hpp"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <string>

namespace popwin::term {
namespace {

// Capabilities as descriptions write them, sent under vt100's (flow
// control, so no delay is needed) with no terminal speed known: every
// padding goes, nothing else does.
TEST(CapabilityTest, PaddingIsSentAsTheTerminalNeedsItNeverAsText) {
  const int nowhere = open("/dev/null", O_WRONLY);
  ASSERT_GE(nowhere, 0);
  int status = 0;
  ASSERT_EQ(setupterm("vt100", nowhere, &status), OK);
  struct Case {
    const char* capability;
    int first, second;
    std::string sent;
  };
  for (const Case& c : {
           Case{"\033[%i%p1%d;%p2%dH$<5>", 4, 36, "\033[5;37H"},
           Case{"\033[m\017$<2>", 0, 0, "\033[m\017"},
           Case{"$<2*/>\033[H\033[J", 0, 0, "\033[H\033[J"},
           // A row and a column sent as characters ('$' and '$' here) are
           // not the start of a padding.
           Case{"\002%p2%' '%+%c%p1%' '%+%c$<2/>", 4, 4, "\002$$"},
           // "$<" that begins no padding is text, as the terminal library
           // sends it.
           Case{"a$<b>", 0, 0, "a$<b>"},
           Case{"\033[%p1%dm", 31, 0, "\033[31m"},
       }) {
    SCOPED_TRACE(c.capability);
    std::string bytes = "before";
    AppendCapability(bytes, c.capability, c.first, c.second);
    EXPECT_EQ(bytes, "before" + c.sent);
  }
  std::string bytes;
  AppendCapability(bytes, nullptr);
  EXPECT_EQ(bytes, "");
  del_curterm(cur_term);
  close(nowhere);
}

}  // namespace
}  // namespace popwin::term
