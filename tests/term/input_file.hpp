// A file holding given bytes, open for reading from its start: standard
// input or output for the headless path without a terminal or a pipe.
#pragma once

#include <cstdio>
#include <string>

namespace popwin::testing {

class InputFile {
 public:
  explicit InputFile(const std::string& bytes = "");
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  [[nodiscard]] int Fd() const;
  [[nodiscard]] std::FILE* File() const { return file_; }
  // Everything written to the file, from its start.
  [[nodiscard]] std::string Contents() const;

 private:
  std::FILE* file_;
};

}  // namespace popwin::testing
