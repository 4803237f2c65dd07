// The commands beyond the stack: each calls the operation of its name with
// the script's arguments in order.
#include <array>

#include "popwin/window.hpp"
#include "tools/script/command.hpp"

namespace popwin::script {

namespace {

void RunRaiseWindow(const Arguments& a, ScriptState&) { RaiseWindow(a[0].number); }
void RunLowerWindow(const Arguments& a, ScriptState&) { LowerWindow(a[0].number); }

void RunMoveWindow(const Arguments& a, ScriptState&) {
  MoveWindow(a[0].number, a[1].number, a[2].number);
}

void RunHideWindow(const Arguments& a, ScriptState&) { HideWindow(a[0].number); }
void RunShowWindow(const Arguments& a, ScriptState&) { ShowWindow(a[0].number); }

constexpr std::array kStackCommands = {
    Command{"RaiseWindow", "i", RunRaiseWindow}, Command{"LowerWindow", "i", RunLowerWindow},
    Command{"MoveWindow", "iii", RunMoveWindow}, Command{"HideWindow", "i", RunHideWindow},
    Command{"ShowWindow", "i", RunShowWindow},
};

}  // namespace

std::span<const Command> StackCommands() { return kStackCommands; }

}  // namespace popwin::script
