#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace ferrowind {

// The whole queue's remaining time from what the encoders do on this machine
// now: pictures per second of each encoder and picture size as measured while
// the tasks run, and a schedule of what is left over the tasks that run at
// once (a queue of four tasks two at a time takes two task lengths, not four
// nor one).

// Encoders slow down with the picture's area; classes keep 480p apart from 1080p.
struct ThroughputClass {
  QString encoder;
  int heightClass = 0;  // 0: up to 576 lines, 1: up to 720, 2: up to 1080, 3: more
  bool operator<(const ThroughputClass& other) const {
    return heightClass != other.heightClass ? heightClass < other.heightClass : encoder < other.encoder;
  }
};
ThroughputClass throughputClassOf(const QString& encoder, int height);

class ThroughputModel {
 public:
  // `pictures` encoded in `seconds` of one task's time (the task's workers together).
  void record(const QString& encoder, int width, int height, int64_t pictures, double seconds);
  // Pictures per second a task of this kind makes; measured for its class,
  // else from the pixel rate of the classes measured so far; 0 when nothing is known.
  double picturesPerSecond(const QString& encoder, int width, int height) const;

 private:
  struct Tally {
    double pictures = 0;
    double seconds = 0;
    double pixels = 0;
  };
  std::map<ThroughputClass, Tally> m_classes;
};

struct EtaTask {
  QString encoder;
  int width = 0;
  int height = 0;
  int64_t pictures = 0;      // the task's whole length in pictures
  int64_t donePictures = 0;  // encoded so far (pieces finished before a resume count as done)
  bool running = false;
  // What the task costs beyond its pictures, as measured on the tasks of this
  // run: its start before the first picture (the source's scan) while it
  // waits, and its end after the last (the join of its pieces, the rename).
  double fixedSeconds = 0;
};

// Microseconds until the last task of the queue ends when `atOnce` tasks run at
// once, the running ones first and the waiting ones in order, each in the next
// slot that frees; -1 while a task's speed cannot be told yet.
int64_t queueRemainingMicros(const std::vector<EtaTask>& tasks, const ThroughputModel& model, int atOnce);

}  // namespace ferrowind
