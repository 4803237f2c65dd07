// A temporary file holding given bytes, open at its start: standard input or
// output for a program or the headless path, with no pipe to keep drained.
// Header-only, so any test program can use it without another source file.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace popwin::testing {

class TempFile {
 public:
  explicit TempFile(const std::string& bytes = "") : file_(std::tmpfile()) {
    if (file_ == nullptr) throw std::runtime_error("no temporary file");
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
    std::rewind(file_);
  }
  ~TempFile() { std::fclose(file_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  [[nodiscard]] int Fd() const { return fileno(file_); }
  [[nodiscard]] std::FILE* File() const { return file_; }

  // Everything written to the file, from its start.
  [[nodiscard]] std::string Contents() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string contents;
    char chunk[8192];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) {
      contents.append(chunk, got);
    }
    return contents;
  }

 private:
  std::FILE* file_;
};

}  // namespace popwin::testing
