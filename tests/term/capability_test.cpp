#include "term/capability.hpp"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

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

// Parameters are put in without the terminal library's formatter for the
// forms a present sends; whatever the form, the bytes must be the library's.
// The capabilities are every movement, erasure and colour of every
// description installed, and forms written to reach each corner of the
// language, the ones left to the library included.
TEST(CapabilityTest, ParametersArePutInAsTheTerminalLibraryPutsThem) {
  const int nowhere = open("/dev/null", O_WRONLY);
  ASSERT_GE(nowhere, 0);
  std::set<std::string> capabilities = {
      "\033[%i%p1%d;%p2%dH",
      "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
      "%?%p1%{3}%>%t%?%p2%{5}%<%tA%eB%;%eC%;%%",
      "%p1%p2%*%d,%p1%p2%/%d,%p1%p2%m%d,%p1%p2%-%d,%p1%p2%+%d",
      "%p1%p2%&%d%p1%p2%|%d%p1%p2%^%d%p1%!%d%p1%~%d%p1%p2%A%d%p1%p2%O%d%p1%p2%=%d",
      "%p1%'A'%+%d%{1000}%p2%*%d%{0}%d",
      "%d%+%d",  // an empty stack
      "%?%p1%t%'%'%e%{1}%;x",
      "\033[%p1%2d;%p2%02dH",  // the rest go to the library
      "%p1%c%p2%c",
      "%p1%Pa%ga%d",
      "%p1%x%p2%o",
      "%{-1}%d",
      "trailing %",
      "%i%i\033[%p2%d;%p1%d;%p1%dH%%",
      "\033[%p1%d;%i%p2%dH",
  };
  int status = 0;
  for (const char* folder : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      if (setupterm(name.c_str(), nowhere, &status) != OK) {
        // A description it refuses, a hard-copy or generic terminal, is
        // still left current, and the test's to free.
        if (cur_term != nullptr) del_curterm(set_curterm(nullptr));
        continue;
      }
      for (const char* capability :
           {"cup", "cuf", "cub", "cud", "cuu", "ech", "hpa", "vpa", "setaf", "setab", "setf",
            "setb", "csr", "dch", "ich", "il", "dl"}) {
        const char* value = tigetstr(capability);
        if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
        // Padding goes its own way, tested above.
        if (std::string(value).find("$<") == std::string::npos) capabilities.insert(value);
      }
      del_curterm(cur_term);
    }
  }
  ASSERT_EQ(setupterm("vt100", nowhere, &status), OK);
  int compiled = 0;
  for (const std::string& capability : capabilities) {
    SCOPED_TRACE(capability);
    DecimalCapability quick;
    if (quick.Compile(capability)) ++compiled;
    for (const int first : {0, 1, 2, 7, 8, 9, 15, 16, 17, 24, 79, 80, 99, 100, 255, 16777215}) {
      for (const int second : {0, 1, 3, 5, 8, 10, 79, 200}) {
        std::string bytes;
        AppendCapability(bytes, capability.c_str(), first, second);
        const char* library = tiparm(capability.c_str(), first, second);
        ASSERT_EQ(bytes, library == nullptr ? "" : library) << first << "," << second;
        if (quick.Compiled()) {
          bytes.clear();
          quick.Append(bytes, first, second);
          ASSERT_EQ(bytes, library == nullptr ? "" : library)
              << "taken apart, " << first << "," << second;
        }
      }
    }
  }
  // The forms of cursor movement nearly every description uses are taken
  // apart.
  EXPECT_GT(compiled, 0);
  del_curterm(cur_term);
  close(nowhere);
}

}  // namespace
}  // namespace popwin::term
