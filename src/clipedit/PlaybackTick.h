#pragma once

#include <cstdint>
#include <functional>

namespace ferrowind {

// What one playback tick reads from: the editor's frame source.
class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual bool decodeNext() = 0;
  // True at the end of the input, and when no input is open.
  virtual bool atEnd() const = 0;
  virtual int64_t positionMicros() const = 0;
  // Keeps the last decoded picture as the working frame.
  virtual void keepPicture() = 0;
};

enum class TickOutcome {
  Skipped,   // a render was running, or no picture came out
  Shown,     // the kept picture is shown, at the second picture's position
  Passed,    // a picture at the working end itself: nothing shown this tick
  Stopped,   // past the working end or at the end of the input: act as Stop
};

// One 33 ms tick: two pictures are decoded and the first is kept; it is
// shown when the second lies before the working end. Past the end the
// playback stops; otherwise decoding goes on (letting `waitStep` run between
// attempts) until a picture comes out or the input ends.
TickOutcome playbackTick(TickSource& source, int64_t workingEndMicros, bool renderBusy,
                         const std::function<void()>& waitStep = {});

}  // namespace ferrowind
