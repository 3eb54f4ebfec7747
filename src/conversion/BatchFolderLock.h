#pragma once

#include <QString>

namespace ferrowind {

// A running batch holds its output folder (a shared lock on the folder
// itself), so that a program starting meanwhile neither offers the running
// batch's journal as unfinished nor removes the pieces it names. The system
// drops the lock with the process, however it ends.
class BatchFolderLock {
 public:
  BatchFolderLock() = default;
  ~BatchFolderLock() { release(); }
  BatchFolderLock(const BatchFolderLock&) = delete;
  BatchFolderLock& operator=(const BatchFolderLock&) = delete;

  // False when the folder does not open.
  bool hold(const QString& folder);
  void release();

 private:
  int m_fd = -1;
};

// Whether some batch (of this process or another) holds the folder now.
bool batchRunsIn(const QString& folder);

}  // namespace ferrowind
