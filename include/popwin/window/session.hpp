// A session: everything the library remembers between calls (the emulated
// machine, the console's cursor, the window table with its save buffer and
// the frame characters), with one way to start it afresh. Every operation
// takes its session (or its display) explicitly; the forms that name none
// act on the current session, which is kept here. A program that never
// names one uses the built-in session, and one that keeps several makes one
// current at a time or hands each operation its own.
#pragma once

#include "popwin/screen/display.hpp"
#include "popwin/window/table.hpp"

namespace popwin {

// About 57 KB, all of it fixed: a session allocates nothing.
struct Session {
  Display display;
  WindowState windows;

  // As at program start: a fresh machine in mode 3 with a blank screen and
  // nothing installed on it, the console's cursor at row 1, column 1, the
  // window table as before InitWindowTable (bounds and windowCount 0, the
  // guards armed) and no frame characters.
  void Reset();
};

// The session the operations that name none act on; its display is
// CurrentDisplay().
[[nodiscard]] Session& CurrentSession();

// Makes `session` current: every operation that names no session acts on it
// until another is made current. It must outlive that.
void UseSession(Session& session);

// Makes the built-in session current again.
void UseBuiltInSession();

// Makes `session` current for the lifetime of the object, then makes current
// again whatever was before.
class ScopedSession {
 public:
  explicit ScopedSession(Session& session);
  ~ScopedSession();
  ScopedSession(const ScopedSession&) = delete;
  ScopedSession& operator=(const ScopedSession&) = delete;

 private:
  Session* previous_;
};

// Starts the current session afresh, as Session::Reset does; what tests,
// fuzzers, benchmarks and popwin-script do before each run.
void ResetSession();

}  // namespace popwin
