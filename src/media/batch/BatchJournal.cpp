/*
 * Keeps the record of a batch in its output folder and decides what happens to that record and to
 * the parts it names. `open` comes first and sets the folder; `recorded` then answers from the old
 * state, `start` writes the new one, and `taskFinished` updates it as the run goes on. A run ends
 * through `batchComplete`, which deletes the journal and leftover parts, or through `close`, which
 * leaves the file for later. The old state and the running journal are held apart, so starting a
 * new journal does not disturb lookups in the old one.
 */
#include "media/batch/BatchJournal.h"

#include "media/transcode/SegmentedTaskRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ferrowind {

QStringList sourcesOf(const TaskState& task) {
  QStringList paths;
  for (const SourceStamp& source : task.sources) paths << source.path;
  return paths;
}

bool BatchJournal::open(const QString& folder, bool resume, QStringList* notes, QString* errorText) {
  m_folder = folder;
  m_previous.reset();
  m_journal.reset();
  m_changedSources.clear();
  const QString path = resumeStatePath(folder);
  // A journal written when the run was killed stays under its temporary name;
  // one that old is nobody's any more.
  const QDateTime stale = QDateTime::currentDateTime().addSecs(-10);
  for (const QFileInfo& temporary :
       QDir(folder).entryInfoList({QStringLiteral("%1.*.tmp").arg(QString::fromLatin1(kResumeStateName))},
                                  QDir::Files | QDir::Hidden)) {
    // The ten seconds' grace spares a temporary file that another writer may be about to rename.
    if (temporary.lastModified() < stale) QFile::remove(temporary.absoluteFilePath());
  }
  QString error;
  std::optional<ResumeState> found = QFileInfo::exists(path) ? readResumeState(path, &error) : std::nullopt;
  if (!resume) {
    // A new batch: what an unfinished one left is not wanted any more.
    if (found) {
      // The parts go before the journal, as it is the journal that names them. Finished tasks are
      // passed over so that their outputs stay.
      for (const TaskState& task : found->tasks)
        if (!task.finished) removeTaskParts(folder, task);
    }
    QFile::remove(path);
    return true;
  }
  if (!found) {
    if (errorText)
      *errorText = QStringLiteral("no unfinished conversion to resume in %1%2")
                       .arg(QDir::toNativeSeparators(folder), error.isEmpty() ? QString() : QStringLiteral(": ") + error);
    return false;
  }
  ResumeCheck check = checkResumeState(*found, folder);
  if (notes) *notes << check.notes;
  m_changedSources = check.changedSources;
  // Pieces of a changed source are of no use any more.
  for (size_t k = 0; k < found->tasks.size() && k < check.state.tasks.size(); ++k) {
    // The check hands back a task without segments when its pieces cannot be used, so the names
    // must come from the state as it was read.
    if (check.state.tasks[k].segments.empty() && !found->tasks[k].segments.empty()) {
      removeTaskParts(folder, found->tasks[k]);
    }
  }
  m_previous = check.state;
  return true;
}

// The same file may stand in the list twice. Occurrence 0 finds its first task and occurrence 1
// its second; the order and number of paths must match as well.
std::optional<TaskState> BatchJournal::recorded(const QStringList& sources, int occurrence) const {
  if (!m_previous) return std::nullopt;
  int seen = 0;
  for (const TaskState& task : m_previous->tasks) {
    if (sourcesOf(task) != sources) continue;
    // The count rises on each match, whether or not it is the one wanted.
    if (seen++ == occurrence) return task;
  }
  return std::nullopt;
}

TaskState BatchJournal::freshTask(const QStringList& sources, const QString& outputName) {
  TaskState task;
  task.outputName = outputName;
  // The path is kept even when no stamp can be had, because `recorded` looks tasks up by their
  // paths.
  for (const QString& path : sources) {
    // A DVD title's input text stamps nothing; its disc is checked when it opens.
    task.sources.push_back(sourceStampOf(path).value_or(SourceStamp{path, 0, 0, -1, 0}));
  }
  return task;
}

std::shared_ptr<ResumeJournal> BatchJournal::start(std::vector<TaskState> tasks, std::vector<TaskState> finished,
                                                   const QJsonObject& items, const QJsonObject& settings,
                                                   QString* errorText) {
  ResumeState state;
  state.items = items;
  state.settings = settings;
  state.tasks = std::move(tasks);
  // Appended after the tasks to run, so that entry k of the journal stays the encoder's task k,
  // which `taskFinished` relies on.
  for (TaskState& task : finished) state.tasks.push_back(std::move(task));
  // A failed write leaves no journal and takes no hold on the folder. The later calls then find
  // `m_journal` null and return.
  if (!writeResumeState(resumeStatePath(m_folder), state, errorText)) {
    m_journal.reset();
    return nullptr;
  }
  m_journal = std::make_shared<ResumeJournal>(resumeStatePath(m_folder), state);
  m_folderLock.hold(m_folder);
  return m_journal;
}

void BatchJournal::taskFinished(int entry, const QString& writtenPath) {
  if (!m_journal) return;
  TaskState task = m_journal->task(entry);
  task.finished = true;
  const QFileInfo info(writtenPath);
  // If the output cannot be described, the task is still marked finished and keeps the description
  // it had.
  if (const auto written = describeWrittenPart(info.absolutePath(), info.fileName())) task.written = *written;
  m_journal->update(entry, task, nullptr);
}

void BatchJournal::batchComplete() {
  if (!m_journal) return;
  // Read while the journal is still there, since the reset below drops the list of tasks.
  for (const TaskState& task : m_journal->state().tasks)
    if (!task.finished) removeTaskParts(m_folder, task);
  QFile::remove(m_journal->path());
  m_journal.reset();
  m_folderLock.release();
}

void BatchJournal::close() {
  m_journal.reset();
  m_folderLock.release();
}

void BatchJournal::forget() {
  close();
  m_folder.clear();
  m_previous.reset();
  m_changedSources.clear();
}

// A temporary journal opened without resuming does the whole clearing and holds no folder.
void discardUnfinishedBatch(const QString& folder) { BatchJournal().open(folder, false, nullptr, nullptr); }

}  // namespace ferrowind

namespace ferrowind {

// One finished piece is enough, even when no whole task is done. `onRunEnded` uses this to choose
// whether a stopped batch keeps its journal.
bool BatchJournal::holdsWork() const {
  if (!m_journal) return false;
  for (const TaskState& task : m_journal->state().tasks) {
    if (task.finished) return true;
    for (const SegmentState& segment : task.segments)
      if (segment.done) return true;
  }
  return false;
}

}  // namespace ferrowind
