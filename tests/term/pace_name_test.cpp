/*
 * Checks that PaceNamed matches a whole name regardless of letter case and returns no pace for
 * other text, the empty name included.
 */
#include "popwin/term/pace_name.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace popwin::term {
namespace {

TEST(PaceNameTest, TakesTheFourNamesInAnyLetterCase) {
  struct Case {
    std::string_view name;
    std::optional<emu::Pace> pace;
  };
  // "cga " fails on its trailing space, "mon" and "monochrome" because neither a prefix nor a
  // longer word counts.
  for (const Case& c :
       {Case{"off", emu::Pace::Off}, Case{"adapter", emu::Pace::Adapter},
        Case{"cga", emu::Pace::Cga}, Case{"mono", emu::Pace::Mono}, Case{"", std::nullopt},
        Case{"CGA", emu::Pace::Cga}, Case{"Adapter", emu::Pace::Adapter},
        Case{"OFF", emu::Pace::Off}, Case{"cga ", std::nullopt}, Case{"on", std::nullopt},
        Case{"monochrome", std::nullopt}, Case{"mon", std::nullopt}}) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(PaceNamed(c.name), c.pace);
  }
}

}  // namespace
}  // namespace popwin::term
