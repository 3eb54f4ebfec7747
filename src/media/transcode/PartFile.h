#pragma once

#include <QString>
#include <QStringList>

namespace ferrowind {

// The hidden file a task's worker writes before it gets its final name. Its
// name holds a random part and is created exclusively, so no two runs (nor a
// run after a killed one with the very same process id) ever share one. While
// the object lives it holds a lock on the file; the lock dies with the
// process, which is how a later run tells a part whose owner is gone.
class PartFile {
 public:
  PartFile() = default;
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  // Creates ".BASE.ferrowind-part-RANDOM.SUFFIX" beside `finalPath` (same
  // suffix, so the worker picks the same muxer) and locks it. False with an
  // error text when the folder takes no new file.
  bool create(const QString& finalPath, QString* errorText);
  const QString& path() const { return m_path; }
  // Removes the file (a failed or stopped task).
  void remove();
  // The file holds a finished conversion that could not take its final name:
  // it is made read-only, which keeps it from every later clean-up.
  void keepAsFinished();
  // The part now lives under another name (renamed); only the lock is let go.
  void release();

 private:
  QString m_path;
  int m_fd = -1;
};

// Whether a file name has the form of our parts.
bool isPartFileName(const QString& fileName);

// Removes the parts in `folder` whose owner no longer runs: those nobody
// holds the lock of, except parts kept as finished (read-only) and parts too
// new to have been locked yet. Returns the names removed.
QStringList removeAbandonedParts(const QString& folder);

}  // namespace ferrowind
