// The demonstration program's steps: preparing its four windows, showing one
// line in them, and the dialogue that repeats the cycle until "END".
#pragma once

#include "popwin/common/text.hpp"

namespace popwin::demo {

// Sets up the window table, then opens the four windows, each titled on its
// top frame row. Called once, right after the screen is cleared.
void PrepareWindows();

// The twelve outputs of one line: each window gets it in its own colours with
// a line advance, then twice more in two other colours with one advance. The
// line is only read.
void ShowLine(const Text& inputLine);

// The whole run on the active machine: clear, prepare, then prompt, read and
// show until a line reads "END" in any letter case. Returns there, or when the
// key source runs out of keys; the windows stay on the screen.
void RunDemo();

}  // namespace popwin::demo
