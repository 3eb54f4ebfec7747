#pragma once

#include <errno.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// Work that may crash on damaged input (libdvdread on bad IFO files) runs in a
// forked child that hands its answer back over a pipe, so that a fault costs
// the answer, not the program.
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

// Reads back what a child wrote as a header followed by countOf(header)
// records; false unless the bytes hold exactly that.
template <class Header, class Record, class CountOf>
bool readHeaderAndRecords(const std::string& bytes, Header& header, std::vector<Record>& records, CountOf countOf) {
  static_assert(std::is_trivially_copyable_v<Header> && std::is_trivially_copyable_v<Record>);
  if (bytes.size() < sizeof header) return false;
  std::memcpy(&header, bytes.data(), sizeof header);
  const std::size_t count = countOf(header);
  if (bytes.size() != sizeof header + count * sizeof(Record)) return false;
  records.resize(count);
  // An empty vector's data() may be null, which memcpy must not be given.
  if (count > 0) std::memcpy(records.data(), bytes.data() + sizeof header, count * sizeof(Record));
  return true;
}

// Runs `work(fd)` in a forked child without a core file; the child writes its
// answer to fd and reports success by returning true. Returns what it wrote,
// or nothing when it could not start, failed or died.
template <class Work>
std::optional<std::string> runApart(Work&& work) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(pipeEnds[0]);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // damaged input leaves no core file behind
    _exit(work(pipeEnds[1]) ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string bytes = readToEnd(pipeEnds[0]);
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return bytes;
}

}  // namespace ferrowind::pipebytes
