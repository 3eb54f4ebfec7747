/*
 * Settles one playback step from two decodes, returning at the first condition that decides it.
 */
#include "clipedit/PlaybackTick.h"

namespace ferrowind {

TickOutcome playbackTick(TickSource& source, int64_t workingEndMicros, bool renderBusy,
                         const std::function<void()>& waitStep) {
  if (renderBusy) return TickOutcome::Skipped;
  if (!source.decodeNext()) return source.atEnd() ? TickOutcome::Stopped : TickOutcome::Skipped;
  // Must precede the second decode, which replaces the last decoded picture.
  source.keepPicture();
  const bool second = source.decodeNext();
  if (second && source.positionMicros() < workingEndMicros) return TickOutcome::Shown;
  // With the end at 1000000, a second picture at 1000001 stops and one at 1000000 passes.
  if (source.positionMicros() > workingEndMicros) return TickOutcome::Stopped;
  if (second) return TickOutcome::Passed;
  for (;;) {
    if (source.atEnd()) return TickOutcome::Stopped;
    if (waitStep) waitStep();
    if (source.decodeNext()) return TickOutcome::Passed;
  }
}

}  // namespace ferrowind
