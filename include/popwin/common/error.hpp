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

// A handler must not return: it exits, throws or jumps. If one does return,
// RunError falls back to the default report and exit.
using RunErrorHandler = void (*)(ErrorCode code, const Place& at);

// Installs a handler (null restores the default) and returns the previous one.
RunErrorHandler SetRunErrorHandler(RunErrorHandler handler);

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

// Makes runtime errors throw RunErrorThrown for the lifetime of the object.
class ScopedThrowingRunErrors {
 public:
  ScopedThrowingRunErrors() : previous_(SetRunErrorHandler(ThrowRunError)) {}
  ~ScopedThrowingRunErrors() { SetRunErrorHandler(previous_); }
  ScopedThrowingRunErrors(const ScopedThrowingRunErrors&) = delete;
  ScopedThrowingRunErrors& operator=(const ScopedThrowingRunErrors&) = delete;

 private:
  RunErrorHandler previous_;
};

}  // namespace popwin
