#pragma once

#include "media/transcode/EncoderTaskRun.h"

#include <cstdint>

namespace ferrowind {

// What the effect stages of this process have done so far, for the
// benchmarks: pictures through the hook, the conversions from the decoding
// worker's pixels and to the encoding worker's, and whole-picture copies
// besides those.
struct EffectStageCounts {
  int64_t pictures = 0;
  int64_t conversionsIn = 0;
  int64_t conversionsOut = 0;
  int64_t extraCopies = 0;
};
EffectStageCounts effectStageCounts();

// Moves the raw pictures of a hooked task from the decoding worker through
// the hook to the encoding worker, in order, three at a time: one thread
// reads the decoder's pipe and converts each picture into a 24-bit working
// frame, the calling thread hands it to the hook, and one thread converts
// it back and writes the encoder's pipe. The hook's chain shares its work
// out over the program's BandPool. True when the encoder stopped reading early (it
// reached its own end), false when the pictures ran out.
bool runEffectStage(const TaskRunSetup& setup, int framesIn, int framesOut);

}  // namespace ferrowind
