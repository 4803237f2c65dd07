// popwin-demo: the demonstration program, live in the terminal or headless.
// Live, the display is paced as the PC's was, so windows build up and lines
// are written at the adapter's speed; POPWIN_PACE (off, adapter, cga, mono)
// sets another pace. A headless run is never paced.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "demo/demo.hpp"
#include "popwin/term.hpp"

namespace {

constexpr int kBadPaceStatus = 2;

}  // namespace

int main() {
  popwin::emu::Pace pace = popwin::emu::Pace::Adapter;
  // A misspelt pace is refused rather than ignored, headless too, so that it
  // is noticed where it was set.
  if (const char* chosen = std::getenv("POPWIN_PACE"); chosen != nullptr && chosen[0] != '\0') {
    const std::optional<popwin::emu::Pace> named = popwin::term::PaceNamed(chosen);
    if (!named) {
      std::fprintf(stderr, "popwin-demo: POPWIN_PACE must be %s, not %s\n",
                   std::string(popwin::term::kPaceNames).c_str(), chosen);
      return kBadPaceStatus;
    }
    pace = *named;
  }
  return popwin::term::RunProgram(popwin::demo::RunDemo, pace);
}
