/*
 * Keeps a test's bytes in an unnamed temporary file, rewound for reading from the start and
 * deleted when the object closes it.
 */
#include "tests/term/input_file.hpp"

#include <gtest/gtest.h>

namespace popwin::testing {

InputFile::InputFile(const std::string& bytes) : file_(std::tmpfile()) {
  if (file_ == nullptr) throw std::runtime_error("no temporary file");
  std::fwrite(bytes.data(), 1, bytes.size(), file_);
  // A reader of the raw descriptor sees nothing that is still in stdio's buffer.
  std::fflush(file_);
  std::rewind(file_);
}

InputFile::~InputFile() { std::fclose(file_); }

int InputFile::Fd() const { return fileno(file_); }

std::string InputFile::Contents() const {
  std::fflush(file_);
  std::rewind(file_);
  std::string contents;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) {
    contents.append(chunk, got);
  }
  return contents;
}

}  // namespace popwin::testing
