#pragma once

#include <errno.h>
#include <unistd.h>

#include <cstddef>
#include <string>

// Whole writes and reads on a pipe, retried across signals: how a forked
// child hands its result back to its parent.
namespace ferrowind::pipebytes {

inline bool writeAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= std::size_t(written);
  }
  return true;
}

// Everything until end of file (or an error).
inline std::string readToEnd(int fd) {
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, std::size_t(got));
  }
  return bytes;
}

}  // namespace ferrowind::pipebytes
