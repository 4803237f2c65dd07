// The runtime error: the one way the library stops, with a replaceable handler.
#pragma once

#include <string>

#include "popwin/common/place.hpp"

namespace popwin {

enum class ErrorCode : int {
  IllegalFunctionCall = 5,
  Overflow = 6,
  SubscriptOutOfRange = 9,
};

// The short meaning printed beside the code: "Illegal function call" and so on.
[[nodiscard]] const char* ErrorMeaning(ErrorCode code);

// "runtime error 6 (Overflow) at window/open.cpp:42 in OpenWindow", with the
// file named relative to the source tree so reports read the same everywhere.
[[nodiscard]] std::string DescribeRunError(ErrorCode code, const Place& at);

// A handler, and the context it is called with: it must not return, but exit,
// throw or jump. If one does return, RunError falls back to the default
// report and exit. No handler (a null `handle`) is the default.
struct RunErrorHandler {
  void (*handle)(void* context, ErrorCode code, const Place& at) = nullptr;
  void* context = nullptr;

  bool operator==(const RunErrorHandler&) const = default;
};

// Installs a handler (none restores the default) and returns the previous
// one. Programs install theirs through ScopedRunErrorHandler.
RunErrorHandler SetRunErrorHandler(RunErrorHandler handler);

// The handler installed now.
[[nodiscard]] RunErrorHandler CurrentRunErrorHandler();

// Installs a handler for the lifetime of the object, then the one before
// again, so that a run left by an exception leaves no handler behind whose
// context is gone.
class ScopedRunErrorHandler {
 public:
  explicit ScopedRunErrorHandler(RunErrorHandler handler)
      : previous_(SetRunErrorHandler(handler)) {}
  ~ScopedRunErrorHandler() { SetRunErrorHandler(previous_); }
  ScopedRunErrorHandler(const ScopedRunErrorHandler&) = delete;
  ScopedRunErrorHandler& operator=(const ScopedRunErrorHandler&) = delete;

 private:
  RunErrorHandler previous_;
};

// Stops the run: the handler decides how. The default prints the report on
// standard error and exits with the code as the process status.
[[noreturn]] void RunError(ErrorCode code, Place at = Place::Here());

// The default behaviour, for handlers that do their own clean-up first.
[[noreturn]] void ReportAndExit(ErrorCode code, const Place& at);

// What ThrowRunError throws; tests and fuzzers catch it to observe an error.
struct RunErrorThrown {
  ErrorCode code;
  Place at;
};

[[noreturn]] void ThrowRunError(ErrorCode code, const Place& at);

// The handler that throws RunErrorThrown.
[[nodiscard]] RunErrorHandler ThrowingRunErrors();

// Makes runtime errors throw RunErrorThrown for the lifetime of the object.
class ScopedThrowingRunErrors {
 public:
  ScopedThrowingRunErrors() : throwing_(ThrowingRunErrors()) {}

 private:
  ScopedRunErrorHandler throwing_;
};

}  // namespace popwin
