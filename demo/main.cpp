// popwin-demo: the demonstration program, live in the terminal or headless.
#include "demo/demo.hpp"
#include "screen/term/run.hpp"

int main() { return popwin::term::RunProgram(popwin::demo::RunDemo); }
