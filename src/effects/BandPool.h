#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ferrowind {

// Threads that share the pieces of one picture's work: run(count, task)
// calls task(0) ... task(count - 1) on the pool's threads and on the calling
// thread and returns when every call has returned. Pieces start in index
// order, so a piece may wait for a piece of a lower index of the same run.
// Several threads may call run at once; each run is finished by its caller
// even when the pool's threads are busy with another.
class BandPool {
 public:
  // `threads` counts the caller: a pool of 1 has no threads of its own and
  // runs every piece on the caller.
  explicit BandPool(int threads);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  // One pool for the whole program, as many threads as CPUs the process may
  // run on (its affinity, so a process pinned to two CPUs gets two).
  static BandPool& shared();
  static int usableCpuCount();

  int threadCount() const { return m_threadCount; }
  void run(int count, const std::function<void(int)>& task);

  // How many row bands a picture of `height` rows is cut into on this pool:
  // about four per thread, none shorter than `minimumRows` rows.
  int bandCount(int height, int minimumRows = 16) const;

 private:
  struct Run;
  void work();

  int m_threadCount = 1;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_runEnded;
  std::vector<Run*> m_runs;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

// The rows [begin, end) of band `index` of `count` bands over `height` rows,
// each band starting on a multiple of `multiple`.
struct RowBand {
  int begin;
  int end;
};
RowBand rowBand(int index, int count, int height, int multiple = 1);

}  // namespace ferrowind
