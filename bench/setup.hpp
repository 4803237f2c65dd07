// What every benchmark starts from: a fresh emulated machine with an unpaced
// status port, a fresh console and window table; and the lines it writes.
#pragma once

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
// would type it; the same for the same length.
[[nodiscard]] std::string LineOfWords(int length);

}  // namespace popwin::bench
