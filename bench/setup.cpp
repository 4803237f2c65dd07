#include "bench/setup.hpp"

#include <array>
#include <string_view>

#include "screen/console.hpp"
#include "window/table.hpp"

namespace popwin::bench {

FreshMachine::FreshMachine() {
  emu::InstallMachine(&machine_);
  ResetConsole();
  ResetWindowTable();
  InitWindowTable();
}

FreshMachine::~FreshMachine() {
  ResetWindowTable();
  emu::InstallMachine(nullptr);
}

std::string LineOfWords(int length) {
  constexpr std::array<std::string_view, 12> kWords{"the",   "quick", "brown",   "fox",
                                                    "jumps", "over",  "a",       "lazy",
                                                    "dog",   "while", "windows", "scroll"};
  std::string line;
  for (std::size_t k = 0; static_cast<int>(line.size()) < length; ++k) {
    if (!line.empty()) line += ' ';
    line += kWords[k % kWords.size()];
  }
  line.resize(static_cast<std::size_t>(length));
  return line;
}

}  // namespace popwin::bench
