#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ferrowind {

// What became of a job, read from its folder: beside NAME.json a job keeps
// NAME.lock (held locked by the host running it; the lock dies with that
// process, so a lost host leaves no job marked running) and NAME.done (the
// output it made, written once that output is complete).
enum class JobState { Done, Running, Left };

// Holds a job's lock for as long as the object lives.
class JobRunLock {
 public:
  JobRunLock() = default;
  ~JobRunLock();
  JobRunLock(const JobRunLock&) = delete;
  JobRunLock& operator=(const JobRunLock&) = delete;
  // False when another process holds it (running), or with `error` set when
  // the lock file cannot be made.
  bool acquire(const QString& jobPath, QString* error);

 private:
  int m_fd = -1;
};

struct JobOutput {
  QString path;
  qint64 size = 0;
  QString shortHash;  // of a part (see shortFileHash); empty: the size alone is checked
};

// The output a finished job recorded, while that file is still there with the
// size (and the short hash, when recorded) it was made with; none otherwise
// (the job has to run again).
std::optional<JobOutput> finishedOutput(const QString& jobPath);
bool recordFinished(const QString& jobPath, const JobOutput& output, QString* error);

JobState jobState(const QString& jobPath);
// The job files of a folder ("*.json"), sorted by name.
QStringList jobFiles(const QString& folder);

}  // namespace ferrowind
