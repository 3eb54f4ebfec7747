#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace ferrowind {

// One "-progress" report of a worker: key=value lines closed by
// "progress=continue" or "progress=end".
struct WorkerProgress {
  int64_t outTimeMicros = -1;  // -1 while the worker has written nothing
  double fps = 0;
  bool end = false;
};

// Collects the bytes of a worker's progress output and hands out each
// completed report. Lines may arrive split anywhere.
class WorkerProgressReader {
 public:
  std::vector<WorkerProgress> feed(const char* data, size_t size);

 private:
  QByteArray m_line;
  WorkerProgress m_block;
};

}  // namespace ferrowind
