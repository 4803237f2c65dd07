// The files popwin-script reads and writes, each failure given back as the
// errno that says why, never thrown and never left half done.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace popwin::script {

struct FileRead {
  std::string bytes;
  int error = 0;  // 0, or the errno of the open or the read that failed
};

// Everything the file at `path` holds, read as cat reads it: a FIFO or a
// device to its end, a directory refused with EISDIR.
[[nodiscard]] FileRead ReadFile(const std::string& path);

// Everything left in `stream`; a read error is kept, not taken as the end.
[[nodiscard]] FileRead ReadStream(std::FILE* stream);

// Writes `bytes` as the whole of the file at `path` and returns 0, or the
// errno of the step that failed. A regular file (or none yet) is replaced at
// once: the bytes go to a new file beside it that is renamed over it only
// when complete, so a failure leaves the old file as it was and no temporary
// behind. A symbolic link is followed and its target replaced; the file keeps
// the permissions it had (a new one gets those the umask allows). Anything
// else (a device, a FIFO, /dev/stdout) is written in place.
[[nodiscard]] int ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace popwin::script
