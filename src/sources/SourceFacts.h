#pragma once

#include "common/FileIdentity.h"
#include "sources/SourceTracks.h"

#include <cstdint>

namespace ferrowind {

// What the probe found of a source: the facts the conversion plans with,
// before an input's own choices (sound only, no sound) apply.
struct SourceFacts {
  bool hasVideo = false;
  bool hasAudio = false;
  int width = 0;
  int height = 0;
  double frameRate = 0;
  int sampleRate = 0;
  int channels = 0;
  int64_t durationMicros = 0;
  // Where the input's own timestamps begin (an MPEG-TS capture's, an offset
  // file's); 0 for most.
  int64_t startMicros = 0;
  // A seek in the input may land between key pictures (no index of them).
  bool seekLandsAnywhere = false;
  // Every sound and subtitle track and chapter, as the probe found them; the
  // item's track numbers count a file's lists (a DVD title's are its TitleInfo).
  SourceTracks tracks;
  bool operator==(const SourceFacts& other) const = default;
};

// An input its caller probed moments before, handed over so that it is not
// opened again: the facts found and the state the file was in when probed.
struct KnownInput {
  FileIdentity identity;
  SourceFacts facts;
  bool operator==(const KnownInput& other) const = default;
};

}  // namespace ferrowind
