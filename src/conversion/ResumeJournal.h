#pragma once

#include "conversion/ResumeState.h"

#include <QString>

#include <mutex>

namespace ferrowind {

// The resume state of a running batch, shared by the threads of its tasks:
// each change is written to the disc at once, safely, before the call returns.
class ResumeJournal {
 public:
  ResumeJournal(QString path, ResumeState state) : m_path(std::move(path)), m_state(std::move(state)) {}

  const QString& path() const { return m_path; }
  // A copy of a task's state; an empty one for an index the batch does not have.
  TaskState task(int index) const;
  // Stores a task's state and writes the journal. False with an error text
  // when it could not be written (the conversion goes on; only resuming is lost).
  bool update(int index, const TaskState& task, QString* errorText);
  ResumeState state() const;

 private:
  QString m_path;
  mutable std::mutex m_mutex;
  ResumeState m_state;
};

}  // namespace ferrowind
