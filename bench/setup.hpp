// What every benchmark starts from: a fresh emulated machine with an unpaced
// status port, a fresh console and window table; and the lines it writes.
#pragma once

#include <array>
#include <string>

#include "popwin/emu/machine.hpp"
#include "popwin/window/session.hpp"

namespace popwin::bench {

// A fresh session, current for the lifetime of the object, its window table
// set up as the demo does at start-up.
class FreshMachine {
 public:
  FreshMachine();
  FreshMachine(const FreshMachine&) = delete;
  FreshMachine& operator=(const FreshMachine&) = delete;

  emu::Machine& machine() { return session_.display.machine; }

 private:
  Session session_;
  ScopedSession current_{session_};
};

// A line of words and single blanks, `length` characters long, as a person
// would type it; each variant starts at another word, the same variant and
// length give the same line.
[[nodiscard]] std::string LineOfWords(int length, int variant = 0);

// Lines of one length that differ from each other, taken in turn, so that
// every demo cycle changes the screen: the same line over and over leaves a
// scrolling window as it was.
class TypedLines {
 public:
  explicit TypedLines(int length);
  [[nodiscard]] const std::string& Next();

 private:
  static constexpr int kVariants = 7;
  std::array<std::string, kVariants> lines_;
  int next_ = 0;
};

}  // namespace popwin::bench
