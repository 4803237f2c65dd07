// Where a benchmarked terminal writes: a file in memory whose size is the
// count of bytes sent, emptied between measurements so a long run does not
// fill memory.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace popwin::bench {

// The terminal type, size and character set both front-ends are measured
// on, set in the environment for the curses library to read.
inline constexpr const char* kTerminalType = "xterm-256color";
void UseMeasuredTerminalEnvironment();

class TerminalFile {
 public:
  TerminalFile();
  ~TerminalFile();
  TerminalFile(const TerminalFile&) = delete;
  TerminalFile& operator=(const TerminalFile&) = delete;

  [[nodiscard]] std::FILE* File() const { return file_; }
  [[nodiscard]] int Descriptor() const { return fd_; }
  // Bytes written since the last Empty.
  [[nodiscard]] long Bytes() const;
  void Empty();
  // Empties the file once it holds more than a few megabytes.
  void EmptyWhenLarge();

 private:
  int fd_;
  std::FILE* file_;
};

// Runs step() once an iteration, timed by the clock (the benchmark uses
// manual time), and returns the bytes it sent to `file` in all.
template <class Step>
[[nodiscard]] long TimeAndCountBytes(benchmark::State& state, TerminalFile& file, Step&& step) {
  file.Empty();
  long bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bytes += file.Bytes();
    file.Empty();
  }
  return bytes;
}

// The counter "bytes": bytes sent, per iteration.
inline void ReportBytes(benchmark::State& state, long bytes) {
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// Standard input and output of the process put on other descriptors for the
// lifetime of the object, and back afterwards: the live front-end talks to
// them only. Standard output goes to `output`; standard input reads from a
// pipe filled with `keys` bytes 'x', one for each key the front-end is asked
// for.
class RedirectedTerminal {
 public:
  RedirectedTerminal(int output, int keys);
  ~RedirectedTerminal();
  RedirectedTerminal(const RedirectedTerminal&) = delete;
  RedirectedTerminal& operator=(const RedirectedTerminal&) = delete;

  // Puts `keys` more keys into the pipe.
  void Feed(int keys);

 private:
  int savedInput_;
  int savedOutput_;
  int keyWriter_;
};

}  // namespace popwin::bench
