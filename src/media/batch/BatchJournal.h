#pragma once

#include "conversion/BatchFolderLock.h"
#include "conversion/ResumeJournal.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace ferrowind {

// The batch's side of resuming: the journal of a run in its output folder,
// the tasks a continued run finds in the journal of the run before, and the
// journal's end when the batch is complete.
class BatchJournal {
 public:
  // Starts over in `folder`. With `resume`, the journal found there is read
  // and checked against the disc (`notes` tells of sources converted anew);
  // without, a journal found there is removed with the parts it names.
  // False with an error text when `resume` finds nothing to continue.
  bool open(const QString& folder, bool resume, QStringList* notes, QString* errorText);

  // The recorded state of the task converting these sources (the
  // `occurrence`-th such task, from 0) in the journal continued; none when the
  // run before had no such task.
  std::optional<TaskState> recorded(const QStringList& sources, int occurrence) const;

  // The state a task of the new run starts from: the recorded one, else a
  // fresh one with the sources' stamps.
  static TaskState freshTask(const QStringList& sources, const QString& outputName);

  // Writes the journal of the new run: its tasks in task order, then the
  // tasks it found finished (kept, so that a later run skips them too). The
  // folder is held (BatchFolderLock) until `batchComplete` or `close`.
  std::shared_ptr<ResumeJournal> start(std::vector<TaskState> tasks, std::vector<TaskState> finished,
                                       const QJsonObject& items, const QJsonObject& settings, QString* errorText);

  // A task finished into `writtenPath`: recorded, so that a continued run skips it.
  void taskFinished(int entry, const QString& writtenPath);
  // The batch ran to its end: the journal has served and goes, with the
  // parts of tasks that failed.
  void batchComplete();
  // Some task or piece of the batch is finished, which a continued run keeps.
  bool holdsWork() const;
  // The run ended, its journal kept for a later run to continue from.
  void close();
  // Closed, and nothing of the run before remembered: for a run that keeps no journal.
  void forget();
  // The sources the journal continued from recorded otherwise: their tasks start anew.
  const QStringList& changedSources() const { return m_changedSources; }
  std::shared_ptr<ResumeJournal> journal() const { return m_journal; }

 private:
  QString m_folder;
  std::optional<ResumeState> m_previous;
  std::shared_ptr<ResumeJournal> m_journal;
  QStringList m_changedSources;
  BatchFolderLock m_folderLock;
};

// The user declined to continue the folder's unfinished batch: its journal
// goes, with the pieces and parts of the tasks it had not finished (the
// outputs it finished stay).
void discardUnfinishedBatch(const QString& folder);

// The sources a recorded task converts, in order.
QStringList sourcesOf(const TaskState& task);

}  // namespace ferrowind
