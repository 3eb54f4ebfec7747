/*
 * Condenses a stat result into a comparable value.
 */
#include "common/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace ferrowind {

namespace {

int64_t nanosOf(const timespec& time) { return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; }

}  // namespace

std::optional<FileIdentity> fileIdentityOf(const QString& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file gives its target's identity, while a
  // directory gives none.
  if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{uint64_t(status.st_dev), uint64_t(status.st_ino), int64_t(status.st_size),
                      nanosOf(status.st_mtim), nanosOf(status.st_ctim)};
}

}  // namespace ferrowind
