#include "tools/script/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace popwin::script {

namespace {

// Returns 0 or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return 0;
}

// Closes `fd` and gives back the first error of the write and the close: a
// file system may report a failed write only at the close.
int CloseAfter(int fd, int writeError) {
  const int closed = ::close(fd);
  if (writeError != 0) return writeError;
  return closed == 0 ? 0 : errno;
}

int WriteInPlace(const std::string& path, std::string_view bytes, int flags = 0) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | flags, 0666);
  if (fd < 0) return errno;
  return CloseAfter(fd, WriteAll(fd, bytes));
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

int WriteAndRename(const std::string& target, mode_t mode, std::string_view bytes) {
  // Beside the target, so the rename stays on one file system.
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return errno;
  int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(fd, bytes);
  error = CloseAfter(fd, error);
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

}  // namespace

FileRead ReadFile(const std::string& path) {
  FileRead read;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    read.error = errno;
    return read;
  }
  char chunk[16384];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
      read.bytes.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      read.error = errno;
      break;
    }
  }
  ::close(fd);
  return read;
}

FileRead ReadStream(std::FILE* stream) {
  FileRead read;
  errno = 0;
  char chunk[16384];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stream)) > 0;) {
    read.bytes.append(chunk, got);
  }
  if (std::ferror(stream) != 0) read.error = errno != 0 ? errno : EIO;
  return read;
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) return errno;
    // A link to nothing yet is kept: the file is made where it points.
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0) return WriteInPlace(path, bytes, O_CREAT);
    return WriteAndRename(path, NewFileMode(), bytes);
  }
  if (!S_ISREG(status.st_mode)) return WriteInPlace(path, bytes);
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) return errno;
  return WriteAndRename(resolved.get(), status.st_mode & 07777, bytes);
}

}  // namespace popwin::script
