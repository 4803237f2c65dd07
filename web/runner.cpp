#include "web/runner.hpp"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <deque>

#include "demo/demo.hpp"
#include "popwin/emu/machine.hpp"
#include "popwin/emu/retrace_clock.hpp"
#include "popwin/screen/cp437.hpp"

// Both wait on the page (page.js gives Module.popwinPage): the first until it
// grants emulated frames at an animation frame, the second until it types a
// key or ends the demo.
EM_ASYNC_JS(int, WaitForFrames, (), { return await Module.popwinPage.framesGranted(); });
EM_ASYNC_JS(void, WaitForKeys, (), { await Module.popwinPage.keysTyped(); });

namespace popwin::web {

namespace {

Session demoSession;
Session playgroundSession;

std::deque<emu::Key> demoKeys;
bool demoEnding = false;
bool playgroundStopping = false;

// What a paced run does once it is asked to end: the demo finishes what it
// was writing unpaced, up to its next key request; a script stops where it
// is, in the middle of its line.
enum class WhenAsked : std::uint8_t { GoOnUnpaced, StopThere };

// A paced run: the machine's clock, paced at `pace` for the run's lifetime,
// and the frames the page has granted. At each emulated frame that uses up
// the grant the run waits for the next animation frame.
struct PacedRun {
  const bool& asked;
  WhenAsked whenAsked;
  emu::RetraceClock clock;
  emu::ScopedDisplayPace pacing;
  int framesLeft = 0;

  PacedRun(emu::Machine& machine, emu::Pace pace, const bool& askedFlag, WhenAsked then)
      : asked(askedFlag), whenAsked(then), clock(pace), pacing(machine, clock, pace) {
    clock.SetFrameObserver(FrameBegun, this);
  }
  PacedRun(const PacedRun&) = delete;
  PacedRun& operator=(const PacedRun&) = delete;

  static void FrameBegun(void* context) {
    auto& run = *static_cast<PacedRun*>(context);
    if (!run.asked && --run.framesLeft <= 0) run.framesLeft = WaitForFrames();
    if (!run.asked) return;
    if (run.whenAsked == WhenAsked::StopThere) throw script::ScriptStopped{};
    run.pacing.Set(emu::Pace::Off);
  }
};

PacedRun* demoRun = nullptr;

emu::Key NextDemoKey(void*) {
  while (demoKeys.empty() && !demoEnding) {
    // The time spent waiting is the typist's: the grant starts again after it.
    if (demoRun != nullptr) demoRun->framesLeft = 0;
    WaitForKeys();
  }
  if (demoKeys.empty()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
  const emu::Key key = demoKeys.front();
  demoKeys.pop_front();
  return key;
}

bool DemoKeyReady(void*) { return !demoKeys.empty() || demoEnding; }

}  // namespace

Session& DemoSession() { return demoSession; }
Session& PlaygroundSession() { return playgroundSession; }

bool KeyNamed(std::string_view name, emu::Key& key) {
  if (name.size() == 1 && name[0] >= 32 && name[0] <= 126) {
    key = emu::Key::Typed(static_cast<std::uint8_t>(name[0]));
    return true;
  }
  constexpr std::string_view kAlt = "Alt+";
  if (name.size() == kAlt.size() + 1 && name.starts_with(kAlt)) {
    const std::uint16_t word = emu::AltKeyWord(static_cast<std::uint8_t>(name.back()));
    if (word == NoKey) return false;
    key = emu::Key::Pressed(word);
    return true;
  }
  // One character of two or three UTF-8 bytes: those code page 437 has.
  const auto byte = [&name](std::size_t k) { return static_cast<std::uint8_t>(name[k]) & 0x3Fu; };
  char32_t glyph = 0;
  if (name.size() == 2 && (static_cast<std::uint8_t>(name[0]) & 0xE0u) == 0xC0u) {
    glyph = ((static_cast<std::uint8_t>(name[0]) & 0x1Fu) << 6) | byte(1);
  } else if (name.size() == 3 && (static_cast<std::uint8_t>(name[0]) & 0xF0u) == 0xE0u) {
    glyph = ((static_cast<std::uint8_t>(name[0]) & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
  }
  if (const std::uint8_t code = glyph != 0 ? Cp437CodeOf(glyph) : std::uint8_t{0}; code != 0) {
    key = emu::Key::Typed(code);
    return true;
  }
  struct Named {
    std::string_view name;
    std::uint16_t word;
  };
  for (const Named named :
       {Named{"Enter", KeyEnter}, Named{"Backspace", KeyBackspace}, Named{"Escape", KeyEscape},
        Named{"ArrowLeft", KeyLeft}, Named{"ArrowRight", KeyRight}, Named{"ArrowUp", KeyUp},
        Named{"ArrowDown", KeyDown}}) {
    if (named.name == name) {
      key = emu::Key::Pressed(named.word);
      return true;
    }
  }
  return false;
}

bool TypeKey(const emu::Key& key) {
  if (demoKeys.size() >= kMaxQueuedKeys) return false;
  demoKeys.push_back(key);
  return true;
}

std::size_t QueuedKeys() { return demoKeys.size(); }

void RunDemo(bool paced) {
  const ScopedSession current(demoSession);
  ResetSession();
  demoKeys.clear();
  demoEnding = false;
  emu::Machine& machine = CurrentMachine();
  const emu::ScopedKeySource typed(machine, emu::KeySource{NextDemoKey, nullptr, DemoKeyReady});
  PacedRun run(machine, paced ? emu::Pace::Adapter : emu::Pace::Off, demoEnding,
               WhenAsked::GoOnUnpaced);
  demoRun = &run;
  demo::RunDemo();
  demoRun = nullptr;
}

void EndDemo() { demoEnding = true; }

script::ScriptRun RunPlayground(std::string_view script, bool paced) {
  playgroundStopping = false;
  if (!paced) return script::RunScript(script, playgroundSession);
  // The script starts its machine afresh and paces it itself, by this clock.
  PacedRun run(playgroundSession.display.machine, emu::Pace::Off, playgroundStopping,
               WhenAsked::StopThere);
  script::ScriptDisplay display;
  display.clock = &run.clock;
  display.pace = emu::kDefaultPace;
  display.stopRequested = [](void*) { return playgroundStopping; };
  return script::RunScript(script, playgroundSession, display);
}

void StopPlayground() { playgroundStopping = true; }

}  // namespace popwin::web
