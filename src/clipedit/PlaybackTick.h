#pragma once

#include <cstdint>

namespace ferrowind {

// What playback reads from: the editor's frame source.
class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual bool decodeNext() = 0;
  // True at the end of the input, and when no input is open.
  virtual bool atEnd() const = 0;
  // The position of the last decoded picture.
  virtual int64_t positionMicros() const = 0;
  // Keeps the last decoded picture as the working frame.
  virtual void keepPicture() = 0;
};

enum class TickOutcome {
  Waiting,  // no picture is due yet, or none came out: the shown one stays
  Shown,    // the picture due now is the working frame
  Stopped,  // the working end or the end of the input was reached: act as Stop
};

// Playback paced by the clock, not by how fast pictures decode: at each tick
// the picture shown is the last one whose position is not after the media
// time due (the start position plus the time since Play). A picture decoded
// ahead of its time waits in the source for a later tick; pictures whose time
// has passed before they were shown are dropped without being copied. When
// decoding cannot keep up, the clock waits for the pictures instead of the
// pictures falling ever further behind.
class PlaybackPacer {
 public:
  // Decodes one tick may do to catch up.
  static constexpr int kMaxDecodesPerTick = 8;
  // How far behind the clock the pictures may fall before the clock waits.
  static constexpr int64_t kMaxLagMicros = 250000;

  // Plays on from the picture shown at `shownMicros` at the clock time
  // `nowMicros`. `held`: the source holds a decoded picture after the shown
  // one that was not shown yet. `frameMicros` is the length of one picture.
  void start(int64_t shownMicros, int64_t nowMicros, int64_t frameMicros, bool held);

  // One tick at the clock time `nowMicros`.
  TickOutcome tick(TickSource& source, int64_t nowMicros, int64_t workingEndMicros);

  // The media time due at the clock time.
  int64_t dueAt(int64_t nowMicros) const { return m_startMedia + (nowMicros - m_startClock); }
  // The position of the picture shown last.
  int64_t shownMicros() const { return m_shown; }
  // Pictures decoded and passed over because their time had gone.
  int dropped() const { return m_dropped; }

 private:
  int64_t m_startMedia = 0;
  int64_t m_startClock = 0;
  int64_t m_frameMicros = 40000;
  int64_t m_shown = 0;
  bool m_held = false;
  int m_dropped = 0;
};

}  // namespace ferrowind
