// What a program that never throws (a .COM, laid out without unwind
// tables) links in place of the unwinder and the C++ support library's
// catching: the compiler's cleanups still name them, and nothing ever
// reaches them but a throw, which ends the run as an uncaught one does.
#include "dos/pm/dos.hpp"

namespace {

[[noreturn]] void Uncaught() {
  static const char message[] = "popwin: uncaught exception\r\n";
  static_cast<void>(popwin::dos::Write(popwin::dos::kStandardError, message, sizeof message - 1));
  popwin::dos::Terminate(3);
}

}  // namespace

extern "C" {
// _URC_FATAL_PHASE1_ERROR: there are no tables to unwind by.
int __gxx_personality_v0() { return 3; }
[[noreturn]] void _Unwind_Resume(void*) { Uncaught(); }
[[noreturn]] void __cxa_throw(void*, void*, void (*)(void*)) { Uncaught(); }
void* __cxa_begin_catch(void* exception) { return exception; }
void __cxa_end_catch() {}
}

namespace std {
void terminate() noexcept { Uncaught(); }
}  // namespace std
