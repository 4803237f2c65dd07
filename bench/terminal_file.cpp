/*
 * Measures what a terminal sends by putting standard output on a file in memory and reading that
 * file's offset. Descriptors made by dup2 share one offset, so TerminalFile also counts bytes that
 * RedirectedTerminal's standard output wrote.
 */
#include "bench/terminal_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace popwin::bench {

namespace {

constexpr long kEmptyAbove = 8L << 20;
constexpr int kPipeBytes = 1 << 20;

void Require(bool holds, const char* what) {
  if (!holds) throw std::runtime_error(std::string("bench terminal: ") + what);
}

}  // namespace

void UseMeasuredTerminalEnvironment() {
  setenv("TERM", kTerminalType, 1);
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  unsetenv("NO_COLOR");
}

TerminalFile::TerminalFile() : fd_(memfd_create("popwin-bench-terminal", 0)) {
  Require(fd_ >= 0, "memfd_create");
  file_ = fdopen(fd_, "w");
  Require(file_ != nullptr, "fdopen");
}

// Closing the stream closes fd_ with it, so fd_ needs no close of its own.
TerminalFile::~TerminalFile() { std::fclose(file_); }

long TerminalFile::Bytes() const {
  std::fflush(file_);
  return lseek(fd_, 0, SEEK_CUR);
}

void TerminalFile::Empty() {
  std::fflush(file_);
  // Truncation leaves the offset where it was; without the seek, Bytes would go on counting from
  // the old position.
  Require(ftruncate(fd_, 0) == 0 && lseek(fd_, 0, SEEK_SET) == 0, "ftruncate");
}

void TerminalFile::EmptyWhenLarge() {
  if (Bytes() > kEmptyAbove) Empty();
}

RedirectedTerminal::RedirectedTerminal(int output, int keys)
    : savedInput_(dup(STDIN_FILENO)), savedOutput_(dup(STDOUT_FILENO)) {
  int keyPipe[2];
  Require(pipe(keyPipe) == 0, "pipe");
  fcntl(keyPipe[1], F_SETPIPE_SZ, kPipeBytes);
  keyWriter_ = keyPipe[1];
  // Text still buffered belongs to the old standard output, so it must leave before the descriptor
  // changes.
  std::cout.flush();
  std::fflush(stdout);
  Require(dup2(keyPipe[0], STDIN_FILENO) >= 0 && dup2(output, STDOUT_FILENO) >= 0, "dup2");
  close(keyPipe[0]);
  Feed(keys);
}

RedirectedTerminal::~RedirectedTerminal() {
  std::fflush(stdout);
  dup2(savedInput_, STDIN_FILENO);
  dup2(savedOutput_, STDOUT_FILENO);
  close(savedInput_);
  close(savedOutput_);
  close(keyWriter_);
}

void RedirectedTerminal::Feed(int keys) {
  // The keys come from one block made at the first feed, in a benchmark's
  // set-up: a feed while it is timed would otherwise count among the
  // allocations of the front-end it measures.
  static const std::string block(4096, 'x');
  auto left = static_cast<std::size_t>(keys);
  while (left > 0) {
    // The keys must fit in the pipe's free space: a full pipe blocks this write, and the reader is
    // this same process.
    const ssize_t n = write(keyWriter_, block.data(), std::min(left, block.size()));
    Require(n > 0, "write to the key pipe");
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace popwin::bench
