/*
 * Keeps the state of a job in two files beside it, so that processes sharing the folder can tell
 * what is done and what is running. A run takes the lock through JobRunLock and recordFinished
 * notes its output; jobState and finishedOutput read these back. A record counts only while the
 * output still matches it, and a lock counts only while it is held, not because its file exists.
 */
#include "jobs/JobProgress.h"

#include "conversion/ResumeState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ferrowind {
namespace {

// "0001-clip.json" gives "0001-clip.lock"; the 5 is the length of ".json". A path without that
// ending just gets the suffix added.
QString besideJob(const QString& jobPath, const char* suffix) {
  QString base = jobPath;
  if (base.endsWith(QLatin1String(".json"))) base.chop(5);
  return base + QLatin1String(suffix);
}

}  // namespace

// Closing the descriptor releases the lock. The lock file itself stays on disk.
JobRunLock::~JobRunLock() {
  if (m_fd >= 0) ::close(m_fd);
}

bool JobRunLock::acquire(const QString& jobPath, QString* error) {
  const QByteArray path = QFile::encodeName(besideJob(jobPath, ".lock"));
  // O_CLOEXEC keeps programs started by this process from inheriting the descriptor, which would
  // hold the lock after the process has ended.
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = QStringLiteral("cannot make the lock %1: %2").arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    // The cleared text is how the caller tells a refused lock from a lock file that could not be
    // opened.
    error->clear();
    return false;
  }
  // Set only once the lock is held, so after a failed first call the destructor has nothing to
  // close.
  m_fd = fd;
  return true;
}

std::optional<JobOutput> finishedOutput(const QString& jobPath) {
  QFile file(besideJob(jobPath, ".done"));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Unreadable JSON gives an empty object, hence an empty path and no output. A missing Size
  // becomes -1, which no file has.
  const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
  JobOutput output{json.value("Output").toString(), qint64(json.value("Size").toDouble(-1)), json.value("Hash").toString()};
  const QFileInfo info(output.path);
  if (output.path.isEmpty() || !info.isFile() || info.size() != output.size) return std::nullopt;
  // Reached only when the size agrees, so a changed size is found without hashing.
  if (!output.shortHash.isEmpty() && shortFileHash(output.path) != output.shortHash) return std::nullopt;
  return output;
}

bool recordFinished(const QString& jobPath, const JobOutput& output, QString* error) {
  QSaveFile file(besideJob(jobPath, ".done"));
  QJsonObject json{{"Output", output.path}, {"Size", double(output.size)}};
  // Left out when empty, which finishedOutput reads as a check by size alone.
  if (!output.shortHash.isEmpty()) json.insert("Hash", output.shortHash);
  const QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Indented);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    *error = QStringLiteral("cannot record the job as done in %1: %2").arg(file.fileName(), file.errorString());
    return false;
  }
  return true;
}

JobState jobState(const QString& jobPath) {
  // Asked first, so a job with a valid output is Done even while its lock is held.
  if (finishedOutput(jobPath)) return JobState::Done;
  const QByteArray path = QFile::encodeName(besideJob(jobPath, ".lock"));
  // Opened without O_CREAT, so asking for the state creates no file.
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return JobState::Left;
  // A shared lock is refused only while a run holds the exclusive one.
  const bool running = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return running ? JobState::Running : JobState::Left;
}

// By name "0002-film-join" comes before "0002-film-piece-1", so this is not an order to run the
// jobs in.
QStringList jobFiles(const QString& folder) {
  const QDir dir(folder);
  QStringList files;
  for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
    files << dir.absoluteFilePath(name);
  }
  return files;
}

}  // namespace ferrowind
