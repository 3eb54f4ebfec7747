#include "conversion/BatchFolderLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ferrowind {
namespace {

int openFolder(const QString& folder) {
  // Closed on exec: the workers a batch starts must not hold its folder past it.
  return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

bool BatchFolderLock::hold(const QString& folder) {
  release();
  m_fd = openFolder(folder);
  if (m_fd < 0) return false;
  if (::flock(m_fd, LOCK_SH) != 0) {
    release();
    return false;
  }
  return true;
}

void BatchFolderLock::release() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}

bool batchRunsIn(const QString& folder) {
  const int fd = openFolder(folder);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

}  // namespace ferrowind
