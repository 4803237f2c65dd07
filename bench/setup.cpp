/*
 * Sets up the window table for a fresh session and makes the text the benchmarks write: words
 * joined by single blanks, cut to an exact length, and handed out in a fixed rotation.
 */
#include "bench/setup.hpp"

#include <array>
#include <string_view>

#include "popwin/window/table.hpp"

namespace popwin::bench {

FreshMachine::FreshMachine() { InitWindowTable(); }

std::string LineOfWords(int length, int variant) {
  constexpr std::array<std::string_view, 12> kWords{"the",   "quick", "brown",   "fox",
                                                    "jumps", "over",  "a",       "lazy",
                                                    "dog",   "while", "windows", "scroll"};
  std::string line;
  for (auto k = static_cast<std::size_t>(variant); static_cast<int>(line.size()) < length; ++k) {
    if (!line.empty()) line += ' ';
    line += kWords[k % kWords.size()];
  }
  // The loop can overshoot, so the last word is cut: length 10, variant 0 grows to "the quick
  // brown" and keeps "the quick " with its trailing blank.
  line.resize(static_cast<std::size_t>(length));
  return line;
}

TypedLines::TypedLines(int length) {
  for (int variant = 0; variant < kVariants; ++variant) {
    lines_[static_cast<std::size_t>(variant)] = LineOfWords(length, variant);
  }
}

const std::string& TypedLines::Next() {
  const std::string& line = lines_[static_cast<std::size_t>(next_)];
  next_ = (next_ + 1) % kVariants;
  return line;
}

}  // namespace popwin::bench
