#pragma once

#include "conversion/ResumeState.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ferrowind {

// A cut task whose work is handed out as separate jobs (to other machines):
// its pieces as planned once, and the names their finished parts take in the
// output folder, so that every job cuts where the join expects it and the
// join finds what the others wrote.
struct CutPlan {
  std::vector<SegmentState> segments;  // spans, bit rates and leads, none done
  bool withSound = true;
  QStringList pieceParts;  // one a segment
  QString soundPart;       // empty without sound
  // The source as the pieces were planned on it; -1: not known.
  int64_t sourceBytes = -1;
  int64_t sourceModifiedNanos = 0;
};

// One share of such a task: the encoding of one piece, of the whole sound,
// or the join of the finished parts into the task's output.
struct SegmentShare {
  enum class Kind { Piece, Sound, Join };
  Kind kind = Kind::Piece;
  int piece = 0;  // a piece's index in `segments`
  // The task's pieces as planned; for the join each with the part it joins
  // as its job recorded it (name, size, short hash).
  std::vector<SegmentState> segments;
  bool withSound = true;
  WrittenPart sound;  // the join's sound part, recorded likewise
  QString partName;   // a piece's or the sound's: the name its finished part takes
  // The source as the pieces were planned on it (a changed one is cut
  // elsewhere); -1: not known.
  int64_t sourceBytes = -1;
  int64_t sourceModifiedNanos = 0;
};

}  // namespace ferrowind
