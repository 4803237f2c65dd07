// The programs the page runs: the demo on a session of its own, fed by the
// page's keys, and the playground's scripts. A paced run gives the browser
// back at every emulated frame and at every wait for a key, and goes on when
// the page grants it frames or types it keys.
#pragma once

#include <cstddef>
#include <string_view>

#include "popwin/emu/keys.hpp"
#include "popwin/window/session.hpp"
#include "tools/script/interpreter.hpp"

namespace popwin::web {

// Keys typed ahead of the demo that are kept for it; any more are dropped, as
// a full keyboard buffer drops them.
inline constexpr std::size_t kMaxQueuedKeys = 4096;

[[nodiscard]] Session& DemoSession();
[[nodiscard]] Session& PlaygroundSession();

// The key a page's keydown names ("a", "Enter", "ArrowLeft" ...), when the
// PC keyboard has one for it: the printable characters 32 to 126, Enter,
// Backspace, Escape and the four arrows, each with its BIOS key word; Alt
// with a letter or digit, named "Alt+f" or "Alt+1"; and a character code
// page 437 has above 127, in UTF-8 ("é"), as its code. Other keys (Tab, the
// function keys, shortcuts) stay the browser's.
[[nodiscard]] bool KeyNamed(std::string_view name, emu::Key& key);

// Queues a key for the demo. False when the queue is full and the key dropped.
bool TypeKey(const emu::Key& key);
[[nodiscard]] std::size_t QueuedKeys();

// Runs the demo from a fresh session until it returns, at its adapter's pace
// when `paced`. Only one paced run goes at a time: the page waits for one to
// return before it starts another.
void RunDemo(bool paced);
// Makes a running demo return as soon as it has read the keys already typed,
// as the end of a headless run's input does, unpaced from then on.
void EndDemo();

// Runs a script on the playground's session, paced or not. A paced run stops
// where it is once StopPlayground is called, at its next emulated frame or
// before its next line, whichever comes first, and says at which line.
[[nodiscard]] script::ScriptRun RunPlayground(std::string_view script, bool paced);
void StopPlayground();

}  // namespace popwin::web
