/*
 * Makes hidden, uniquely named files beside a final path and clears away the ones whose owner has
 * gone. An flock on the open descriptor marks a file as in use, so create() must leave the
 * descriptor open until release() or the destructor closes it. The sweep in removeAbandonedParts()
 * takes the same lock to test a file and relies on the name marker, the write bits and the age to
 * decide.
 */
#include "media/transcode/PartFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace ferrowind {

namespace {

constexpr auto kPartMarker = ".ferrowind-part-";
// A part is locked the moment after it is created; one younger than this and
// still empty may be between the two steps.
constexpr time_t kFreshSeconds = 10;

// 64 bits need at most 13 digits in base 36, so padding with zeros gives each random part the same
// length.
QString randomPart() {
  const quint64 value = QRandomGenerator::system()->generate64();
  return QString::number(value, 36).rightJustified(13, QLatin1Char('0'));
}

}  // namespace

PartFile::~PartFile() {
  if (m_fd >= 0) ::close(m_fd);
}

bool PartFile::create(const QString& finalPath, QString* errorText) {
  const QFileInfo info(finalPath);
  const QString suffix = info.suffix();
  // Cutting the base to 150 characters leaves room for the marker, the 13 random digits and the
  // suffix.
  const QString base = info.completeBaseName().left(150);
  for (int attempt = 0; attempt < 16; ++attempt) {
    QString name = QStringLiteral(".%1%2%3").arg(base, QLatin1String(kPartMarker), randomPart());
    if (!suffix.isEmpty()) name += QLatin1Char('.') + suffix;
    const QString path = info.dir().filePath(name);
    const QByteArray encoded = QFile::encodeName(path);
    // O_EXCL turns a name already taken into EEXIST, which draws another one; other errors end the
    // search at once. O_CLOEXEC keeps the descriptor, and with it the lock, out of programs
    // started later.
    const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (errorText) {
        *errorText = QStringLiteral("Cannot create a file in \"%1\": %2").arg(info.absolutePath(), strerror(errno));
      }
      return false;
    }
    // Nobody else knows the name yet, so the lock cannot be taken from us.
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_fd = fd;
    m_path = path;
    return true;
  }
  if (errorText) *errorText = QStringLiteral("Cannot find a free temporary name in \"%1\".").arg(info.absolutePath());
  return false;
}

void PartFile::remove() {
  if (!m_path.isEmpty()) QFile::remove(m_path);
  release();
}

// The write bits go before the lock does, since the sweep passes over a file without them.
void PartFile::keepAsFinished() {
  if (m_fd >= 0) ::fchmod(m_fd, 0444);
  release();
}

void PartFile::release() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_path.clear();
}

bool isPartFileName(const QString& fileName) {
  return fileName.startsWith(QLatin1Char('.')) && fileName.contains(QLatin1String(kPartMarker));
}

QStringList removeAbandonedParts(const QString& folder) {
  QStringList removed;
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return removed;
  const QStringList names = dir.entryList({QStringLiteral(".*") + QLatin1String(kPartMarker) + QLatin1Char('*')},
                                          QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    if (!isPartFileName(name)) continue;
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a FIFO of that name from blocking
    // the open.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    // The lock comes first, so the facts after it are read while no owner holds the file. An empty
    // file 4 seconds old stays, one 10 seconds old goes. The inode and device comparison makes
    // sure the name still leads to the file that was locked.
    const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                           (held.st_mode & 0222) != 0 &&
                           !(held.st_size == 0 && ::time(nullptr) - held.st_mtime < kFreshSeconds) &&
                           ::lstat(path.constData(), &named) == 0 && named.st_ino == held.st_ino &&
                           named.st_dev == held.st_dev;
    if (abandoned && ::unlink(path.constData()) == 0) removed << name;
    ::close(fd);
  }
  return removed;
}

}  // namespace ferrowind
