#pragma once

namespace ferrowind {

// The workers' priority, in the order of the options dialog's buttons and the
// stored ThreadMode.
enum class ThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest };

// A stored or chosen position; Normal for anything out of range.
constexpr ThreadPriority threadPriorityAt(int position) {
  return position >= 0 && position <= static_cast<int>(ThreadPriority::Highest) ? static_cast<ThreadPriority>(position)
                                                                                  : ThreadPriority::Normal;
}

// The niceness of the worker processes for a priority.
constexpr int nicenessFor(ThreadPriority priority) {
  switch (priority) {
    case ThreadPriority::Idle: return 19;
    case ThreadPriority::Lowest: return 15;
    case ThreadPriority::Lower: return 10;
    case ThreadPriority::Normal: return 0;
    case ThreadPriority::Higher: return -5;
    case ThreadPriority::Highest: return -10;
  }
  return 0;
}

}  // namespace ferrowind
