#pragma once

#include "media/transcode/EncoderEvents.h"
#include "media/transcode/EncoderPlan.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ferrowind {

class PartFile;
class WorkerProcess;

// How long a worker may go without progress before its task is reported as
// not responding.
inline constexpr std::chrono::milliseconds kDefaultStallLimit{60000};

// Shared by a task's thread and whoever may stop it.
class TaskControl {
 public:
  // Kills every worker of the task (and their children); later workers are
  // killed as soon as they start.
  void stop();
  bool stopped() const;
  // False (and the worker killed) when the task was stopped meanwhile.
  bool attach(WorkerProcess* worker);
  void detach(WorkerProcess* worker);
  std::vector<int64_t> processIds() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<WorkerProcess*> m_workers;
  bool m_stopped = false;
};

struct TaskRunSetup {
  int taskIndex = 0;
  EncoderTaskPlan plan;
  QString program;
  int niceness = 0;
  QString workerOutputPath;  // the temporary name the workers write
  std::shared_ptr<PartFile> part;  // holds workerOutputPath and its lock
  QString finalPath;         // the name it gets when the task finished
  // When finalPath is taken by then, the next free "_(new_k)" name of these
  // is taken instead; empty suffix: the name is fixed.
  QString nameFolder;
  QString nameBase;
  QString nameSuffix;
  std::chrono::milliseconds stallLimit = kDefaultStallLimit;
  // The frame hook of a hooked task, called under hookMutex.
  std::function<void(HookInfo&)> hook;
  std::mutex* hookMutex = nullptr;
  // For a piece of a task: the task's number of its first picture, and the
  // piece worker that runs it (HookInfo::Worker).
  int64_t firstPictureIndex = 0;
  int hookWorker = 0;
  // Progress reports, already spaced at least 500 ms apart.
  std::function<void(const ProgressInfo&)> report;
};

struct TaskOutcome {
  bool finished = false;
  bool failed = false;
  QString errorText;
  QString writtenPath;        // the name the finished output got
  int64_t writtenMicros = -1;  // the length of what was written; -1 unknown
  int64_t expectedMicros = 0;  // the length the task's options ask
};

// Runs the task's workers to their end on the calling thread and puts the
// output under its final name (or the next free one), never replacing a file.
// A failed or stopped task leaves no output behind; a finished one that cannot
// be renamed is kept under its temporary name, which the error text gives.
TaskOutcome runEncoderTask(const TaskRunSetup& setup, TaskControl& control);

// Renames without ever replacing an existing file. False with errno EEXIST
// when the target exists.
bool renameNoReplace(const QString& from, const QString& to);

}  // namespace ferrowind
