// Runs of the demonstration program for the reliability tests: headless with
// given input, with standard output already closed, and the paths of the
// real program and of its checked build.
#pragma once

#include <csignal>
#include <string>

#include "tests/e2e/process.hpp"

namespace popwin::testing {

inline constexpr const char* kDemoPath = POPWIN_DEMO_PATH;
inline constexpr const char* kCheckedDemoPath = POPWIN_CHECKED_DEMO_PATH;
inline constexpr int kSigpipeStatus = 128 + SIGPIPE;

// The program headless on `input`, under a hang guard: a run that has not
// ended after minutes is killed and shows as status 124.
[[nodiscard]] Finished RunHeadlessDemo(const std::string& path, const std::string& input);

// The program headless on `input` with standard output a pipe whose reader
// has already gone; with `sigpipeIgnored`, its write then fails with EPIPE.
[[nodiscard]] Finished RunWithClosedOutput(const std::string& path, const std::string& input,
                                           bool sigpipeIgnored = false);

}  // namespace popwin::testing
