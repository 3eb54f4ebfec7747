#include "clipedit/PlaybackTick.h"

#include <algorithm>

namespace ferrowind {

void PlaybackPacer::start(int64_t shownMicros, int64_t nowMicros, int64_t frameMicros, bool held) {
  m_startMedia = m_shown = shownMicros;
  m_startClock = nowMicros;
  m_frameMicros = std::max<int64_t>(frameMicros, 1000);
  m_held = held;
  m_dropped = 0;
}

TickOutcome PlaybackPacer::tick(TickSource& source, int64_t nowMicros, int64_t workingEndMicros) {
  const int64_t due = dueAt(nowMicros);
  bool kept = false;
  for (int decodes = 0;;) {
    if (!m_held) {
      if (decodes == kMaxDecodesPerTick) break;
      ++decodes;
      if (!source.decodeNext()) {
        if (source.atEnd()) return TickOutcome::Stopped;
        continue;
      }
      m_held = true;
    }
    const int64_t position = source.positionMicros();
    if (position >= workingEndMicros) return TickOutcome::Stopped;
    if (position > due) break;
    // A later picture is due as well: this one is passed over, uncopied,
    // unless no more decodes are left this tick.
    const bool laterDue = position + m_frameMicros <= due;
    m_held = false;
    if (laterDue && decodes < kMaxDecodesPerTick) {
      ++m_dropped;
      continue;
    }
    source.keepPicture();
    m_shown = position;
    kept = true;
  }
  // Behind by more than the lag allowed: the clock waits for the pictures.
  if (kept && due - m_shown > kMaxLagMicros) {
    m_startMedia = m_shown;
    m_startClock = nowMicros;
  }
  return kept ? TickOutcome::Shown : TickOutcome::Waiting;
}

}  // namespace ferrowind
