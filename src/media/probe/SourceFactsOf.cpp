/*
 * Maps probed facts field by field, turning stream indexes into presence flags.
 */
#include "media/probe/SourceFactsOf.h"

namespace ferrowind {

SourceFacts sourceFactsOf(const MediaFacts& facts) {
  SourceFacts result;
  // A video stream at index 0 with width 0 still counts as no video.
  result.hasVideo = facts.videoStreamIndex >= 0 && facts.width > 0;
  result.hasAudio = facts.audioStreamIndex >= 0;
  result.width = facts.width;
  result.height = facts.height;
  result.frameRate = facts.frameRate;
  result.sampleRate = facts.sampleRate;
  result.channels = facts.channels;
  result.durationMicros = facts.durationMicros;
  result.startMicros = facts.startMicros;
  // Needs hasVideo set above: input without usable video stays false even when no key pictures are
  // indexed.
  result.seekLandsAnywhere = result.hasVideo && !facts.keyPicturesIndexed;
  result.tracks = facts.tracks;
  return result;
}


}  // namespace ferrowind
