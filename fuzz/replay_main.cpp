// Runs a fuzz target over a corpus without libFuzzer, so that any compiler
// and any build replay it: each file named, and each file directly inside a
// folder named, is one input, given in a buffer of exactly its size, as
// libFuzzer gives it. A finding aborts as it does under libFuzzer.
//
//   replay FOLDER_OR_FILE...
//
// Status 0 when every input ran; 1 when nothing was found to replay or a
// file could not be read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// The inputs in a fixed order, so that a replay that finds something finds
// it again at the same place.
std::vector<fs::path> InputsOf(const fs::path& given, std::error_code& error) {
  std::vector<fs::path> inputs;
  if (!fs::is_directory(given, error)) {
    if (!error) inputs.push_back(given);
    return inputs;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(given, error)) {
    if (entry.is_regular_file(error)) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

bool Replay(const fs::path& input) {
  std::ifstream file(input, std::ios::binary);
  if (!file) return false;
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  if (file.bad()) return false;
  // On the heap at its exact size, so that a read past the end is seen.
  const std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), data.get());
  LLVMFuzzerTestOneInput(data.get(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::size_t replayed = 0;
  for (int arg = 1; arg < argc; ++arg) {
    std::error_code error;
    const std::vector<fs::path> inputs = InputsOf(argv[arg], error);
    if (error) {
      std::fprintf(stderr, "replay: %s: %s\n", argv[arg], error.message().c_str());
      return 1;
    }
    for (const fs::path& input : inputs) {
      // Named before it runs: a finding aborts, and the last name is its input.
      std::fprintf(stderr, "replay: %s\n", input.c_str());
      if (!Replay(input)) {
        std::fprintf(stderr, "replay: cannot read %s\n", input.c_str());
        return 1;
      }
      ++replayed;
    }
  }
  if (replayed == 0) {
    std::fprintf(stderr, "replay: no inputs in the corpus named\n");
    return 1;
  }
  std::printf("replay: %zu inputs ran\n", replayed);
  return 0;
}
