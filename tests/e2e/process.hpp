// Runs a program to its end with given standard input bytes, collecting what
// it writes and how it ended: the real binaries, driven as a user would.
#pragma once

#include <string>
#include <vector>

namespace popwin::testing {

struct Finished {
  int status = -1;  // the exit status, or 128 plus the signal that ended it
  std::string out;
  std::string err;
};

// Runs argv[0] (a path, or a name looked up in PATH) with `input` as standard
// input. `environment` entries NAME=VALUE are set and entries NAME (without
// '=') are removed for the child only.
[[nodiscard]] Finished RunToEnd(const std::vector<std::string>& argv, const std::string& input = "",
                                const std::vector<std::string>& environment = {});

// Whether a program of this name is found in PATH.
[[nodiscard]] bool OnPath(const std::string& name);

}  // namespace popwin::testing
