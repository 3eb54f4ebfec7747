/*
 * Converts between microseconds and window pixels at one scale, the source length spread over 703
 * pixels, and keeps dragged markers apart. The free functions work on marker lefts alone;
 * timeAtMarker turns such a place back into a time.
 */
#include "clipedit/TimeLine.h"

#include "common/Rounding.h"

#include <cstdlib>

namespace ferrowind {

int64_t TimeLine::pixelsOf(int64_t micros) const {
  const double p = microsPerPixel();
  if (p <= 0) return 0;
  return roundToInt64(double(micros) / p);
}

int TimeLine::startMarkerLeft(int64_t startMicros) const { return int(pixelsOf(startMicros)) + kStartOrigin; }

int TimeLine::endMarkerLeft(int64_t endMicros) const { return int(pixelsOf(endMicros)) + kEndOrigin; }

int64_t TimeLine::timeAtMarker(int markerLeft) const {
  return roundToInt64(double(markerLeft - kStartOrigin) * microsPerPixel());
}

int TimeLine::progressWidth(int64_t positionMicros, int64_t workingStartMicros) const {
  return int(pixelsOf(positionMicros) - pixelsOf(workingStartMicros));
}

bool TimeLine::closeEnough(int64_t positionMicros, int64_t targetMicros) const {
  return std::llabs(pixelsOf(positionMicros) - pixelsOf(targetMicros)) <= 5;
}

SpanBar spanBarBetween(int startMarkerLeft, int endMarkerLeft) {
  return SpanBar{startMarkerLeft + 10, endMarkerLeft - startMarkerLeft - 8};
}

int progressBarLeft(int startMarkerLeft) { return startMarkerLeft + 11; }

int dragStartMarker(int startLeft, int deltaX, int endLeft) {
  const int newLeft = startLeft + deltaX;
  if (newLeft > 10 && startLeft < endLeft - TimeLine::kMarkerGap) startLeft = newLeft;
  // This tests the moved value, so an overshoot snaps back: 100 dragged by 50 against an end at
  // 120 becomes 150, then 109. Stopping at 11 pixels rather than 10 keeps the strict test above
  // true, so the marker can be dragged again.
  if (startLeft >= endLeft - TimeLine::kMarkerGap) startLeft = endLeft - 11;
  return startLeft;
}

int dragEndMarker(int endLeft, int deltaX, int startLeft) {
  const int newLeft = endLeft + deltaX;
  if (newLeft < TimeLine::kEndMarkerLimit && endLeft > startLeft + TimeLine::kMarkerGap) endLeft = newLeft;
  if (endLeft <= startLeft + TimeLine::kMarkerGap) endLeft = startLeft + 11;
  return endLeft;
}


}  // namespace ferrowind
