/*
 * Guards one batch's resume state with a mutex, handing out copies and writing the whole state on
 * each accepted update.
 */
#include "conversion/ResumeJournal.h"

namespace ferrowind {

TaskState ResumeJournal::task(int index) const {
  std::lock_guard lock(m_mutex);
  if (index < 0 || index >= static_cast<int>(m_state.tasks.size())) return {};
  return m_state.tasks[index];
}

bool ResumeJournal::update(int index, const TaskState& task, QString* errorText) {
  // Held during the write as well, so journals reach the disc in the order of the updates.
  std::lock_guard lock(m_mutex);
  if (index < 0) return false;
  if (index >= static_cast<int>(m_state.tasks.size())) m_state.tasks.resize(index + 1);
  m_state.tasks[index] = task;
  return writeResumeState(m_path, m_state, errorText);
}

ResumeState ResumeJournal::state() const {
  std::lock_guard lock(m_mutex);
  return m_state;
}

}  // namespace ferrowind
