// What every benchmark starts from: a fresh emulated machine with an unpaced
// status port, a fresh console and window table; and the lines it writes.
#pragma once

#include <array>
#include <string>

#include "screen/emu/machine.hpp"

namespace popwin::bench {

// Installs a fresh machine for the lifetime of the object; the window table
// is reset and set up again, as the demo does at start-up.
class FreshMachine {
 public:
  FreshMachine();
  ~FreshMachine();
  FreshMachine(const FreshMachine&) = delete;
  FreshMachine& operator=(const FreshMachine&) = delete;

  emu::Machine& machine() { return machine_; }

 private:
  emu::Machine machine_;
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
