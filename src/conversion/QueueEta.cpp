/*
 * Estimates when a queue of encodes ends, from speeds measured on finished work. The model sums
 * pictures, seconds and pixels per encoder and height class. The estimate turns each task's
 * remaining pictures into seconds with those speeds, then plays the schedule through on a fixed
 * number of slots, and the latest end is the answer.
 */
#include "conversion/QueueEta.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

namespace ferrowind {

ThroughputClass throughputClassOf(const QString& encoder, int height) {
  // The third bound is 1088, not 1080, because coded heights are often padded to a multiple of 16.
  const int heightClass = height <= 576 ? 0 : height <= 720 ? 1 : height <= 1088 ? 2 : 3;
  return {encoder, heightClass};
}

void ThroughputModel::record(const QString& encoder, int width, int height, int64_t pictures, double seconds) {
  if (pictures <= 0 || seconds <= 0) return;
  // A new class starts from zeros. Sums are kept instead of rates, so long measurements weigh more
  // than short ones.
  Tally& tally = m_classes[throughputClassOf(encoder, height)];
  tally.pictures += static_cast<double>(pictures);
  tally.seconds += seconds;
  tally.pixels += static_cast<double>(pictures) * std::max(1, width) * std::max(1, height);
}

double ThroughputModel::picturesPerSecond(const QString& encoder, int width, int height) const {
  const auto own = m_classes.find(throughputClassOf(encoder, height));
  if (own != m_classes.end() && own->second.seconds > 0) return own->second.pictures / own->second.seconds;
  // An encoder not seen yet: the pixel rate of the same encoder at other sizes, else of all.
  double pixels = 0;
  double seconds = 0;
  // The second pass runs only if the first found no seconds, so no tally is added twice.
  for (int pass = 0; pass < 2 && seconds <= 0; ++pass) {
    for (const auto& [cls, tally] : m_classes) {
      if (pass == 0 && cls.encoder != encoder) continue;
      pixels += tally.pixels;
      seconds += tally.seconds;
    }
  }
  if (seconds <= 0) return 0;
  const double area = static_cast<double>(std::max(1, width)) * std::max(1, height);
  // 100 pictures of 1920x1080 in 10 s are 20736000 pixels a second, which makes 22.5 pictures a
  // second at 1280x720.
  return pixels / seconds / area;
}

int64_t queueRemainingMicros(const std::vector<EtaTask>& tasks, const ThroughputModel& model, int atOnce) {
  atOnce = std::max(1, atOnce);
  // When each slot frees, earliest first.
  std::priority_queue<double, std::vector<double>, std::greater<>> freeAt;
  double end = 0;
  // Gives -1 when the speed is unknown. With no pictures left only the fixed cost remains, and no
  // speed is needed.
  auto secondsLeft = [&](const EtaTask& task) {
    const double left = static_cast<double>(std::max<int64_t>(0, task.pictures - task.donePictures));
    const double fixed = std::max(0.0, task.fixedSeconds);
    if (left <= 0) return fixed;
    const double rate = model.picturesPerSecond(task.encoder, task.width, task.height);
    return rate > 0 ? left / rate + fixed : -1.0;
  };
  std::vector<double> runningEnds;
  for (const EtaTask& task : tasks) {
    if (!task.running) continue;
    const double seconds = secondsLeft(task);
    if (seconds < 0) return -1;
    runningEnds.push_back(seconds);
    end = std::max(end, seconds);
  }
  // More running than may run at once (the count was lowered): the slots of
  // the first to end are not given again.
  std::sort(runningEnds.begin(), runningEnds.end());
  // With ends at 10, 20 and 30 s and two slots, the 10 is dropped: when that task ends two others
  // still run, so the first waiting task starts at 20.
  const size_t dropped = runningEnds.size() > static_cast<size_t>(atOnce) ? runningEnds.size() - atOnce : 0;
  for (size_t k = dropped; k < runningEnds.size(); ++k) freeAt.push(runningEnds[k]);
  // Unused slots are free from the start.
  for (size_t k = runningEnds.size(); k < static_cast<size_t>(atOnce); ++k) freeAt.push(0);
  for (const EtaTask& task : tasks) {
    if (task.running || task.donePictures >= task.pictures) continue;
    const double seconds = secondsLeft(task);
    if (seconds < 0) return -1;
    const double start = freeAt.top();
    freeAt.pop();
    freeAt.push(start + seconds);
    end = std::max(end, start + seconds);
  }
  return std::llround(end * 1e6);
}

}  // namespace ferrowind
