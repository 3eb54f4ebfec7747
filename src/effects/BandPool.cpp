/*
 * Hands out numbered pieces of work to a fixed set of threads and to the caller. Each run is a
 * record on its caller's stack, listed in m_runs while it has pieces left; one mutex guards the
 * list and the counters and is released while a piece runs.
 */
#include "effects/BandPool.h"

#include <sched.h>

#include <algorithm>

namespace ferrowind {

struct BandPool::Run {
  const std::function<void(int)>* task = nullptr;
  int count = 0;
  int next = 0;      // the next piece to hand out
  int finished = 0;  // pieces whose call returned
};

// Counts from 1 because the caller is the first thread: a pool of 8 starts 7.
BandPool::BandPool(int threads) : m_threadCount(std::clamp(threads, 1, 64)) {
  for (int i = 1; i < m_threadCount; ++i) m_threads.emplace_back([this] { work(); });
}

BandPool::~BandPool() {
  {
    // Set under the lock, so a worker between its check and its sleep cannot miss the wake-up.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

int BandPool::usableCpuCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

BandPool& BandPool::shared() {
  static BandPool pool(usableCpuCount());
  return pool;
}

int BandPool::bandCount(int height, int minimumRows) const {
  if (height <= 0) return 0;
  // With 4 threads, 480 rows and a minimum of 16 give 30, cut to 16 bands; 10 rows give 0, raised
  // to 1.
  return std::clamp(height / std::max(1, minimumRows), 1, 4 * m_threadCount);
}

void BandPool::run(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  if (m_threads.empty() || count == 1) {
    for (int i = 0; i < count; ++i) task(i);
    return;
  }
  Run run;
  run.task = &task;
  run.count = count;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_runs.push_back(&run);
  }
  const int helpers = std::min<int>(count - 1, int(m_threads.size()));
  for (int i = 0; i < helpers; ++i) m_wake.notify_one();

  std::unique_lock<std::mutex> lock(m_mutex);
  while (run.next < run.count) {
    const int index = run.next++;
    lock.unlock();
    task(index);
    lock.lock();
    ++run.finished;
  }
  // Nothing is left to hand out, but workers may still hold a pointer to this record, so the wait
  // below must come before it goes out of scope.
  m_runs.erase(std::remove(m_runs.begin(), m_runs.end(), &run), m_runs.end());
  m_runEnded.wait(lock, [&] { return run.finished == run.count; });
}

void BandPool::work() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    Run* run = nullptr;
    // The predicate runs with the lock held, so the piece it finds is still free when next is
    // raised below.
    m_wake.wait(lock, [&] {
      if (m_stopping) return true;
      for (Run* candidate : m_runs) {
        if (candidate->next < candidate->count) {
          run = candidate;
          return true;
        }
      }
      return false;
    });
    if (m_stopping) return;
    const int index = run->next++;
    const std::function<void(int)>* task = run->task;
    lock.unlock();
    (*task)(index);
    lock.lock();
    // The caller leaves only when every piece has returned, so the run is
    // still there.
    if (++run->finished == run->count) m_runEnded.notify_all();
  }
}

RowBand rowBand(int index, int count, int height, int multiple) {
  multiple = std::max(1, multiple);
  // For 100 rows in 4 bands with a multiple of 8 there are 13 units, and the edges fall at 0, 24,
  // 48, 72 and 100, the last cut from 104. With more bands than units some are empty.
  const int units = (height + multiple - 1) / multiple;
  const auto edge = [&](int i) { return std::min(height, int(int64_t(units) * i / count) * multiple); };
  return RowBand{edge(index), edge(index + 1)};
}

}  // namespace ferrowind
