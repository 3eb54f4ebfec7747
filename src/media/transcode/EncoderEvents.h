#pragma once

#include "conversion/ThreadPriority.h"
#include "effects/Frame24.h"

#include <QMetaType>
#include <QString>
#include <cstdint>

namespace ferrowind {

struct ProgressInfo {
  int TaskIndex = 0;
  double Fps = 0;
  int64_t PositionMicros = 0;
  int64_t TotalMicros = 0;
  // The worker has made no progress for the stall limit; a later report
  // without the flag says it moves again.
  bool NotResponding = false;
};

// Finished and Failed are both false for a task ended by a stop. A finished
// task tells how long its output is and how long it was to be, so that an
// input that ended early is not taken for a whole conversion.
struct TerminateInfo {
  int TaskIndex = 0;
  bool Finished = false;
  bool Failed = false;
  QString ErrorText;
  int64_t WrittenMicros = -1;
  int64_t ExpectedMicros = 0;
};

// One frame of a hooked task, to be changed in place: 24-bit BGR, rows padded
// to 4 bytes. PositionMicros counts from the start of the task's output, and
// PictureIndex is the picture's number there, also when a piece of the task
// brings it. The pictures of one Worker (0 for a task run whole, else the
// piece worker's number) come in order; those of different workers of a
// task interleave.
struct HookInfo {
  int TaskIndex;
  Frame24& picture;
  int64_t PositionMicros;
  int64_t PictureIndex = 0;
  int Worker = 0;
};

}  // namespace ferrowind

Q_DECLARE_METATYPE(ferrowind::ProgressInfo)
Q_DECLARE_METATYPE(ferrowind::TerminateInfo)
