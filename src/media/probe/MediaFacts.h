#pragma once

#include "sources/SourceTracks.h"

#include <QString>

#include <vector>
#include <cstdint>

namespace ferrowind {

// What the prober learnt of an input. Unknown numbers are 0 (-1 for stream
// indexes); unknown texts are empty.
struct MediaFacts {
  QString formatName;          // demuxer name, "mov,mp4,m4a,3gp,3g2,mj2"
  int64_t durationMicros = 0;
  int64_t startMicros = 0;
  int64_t fileSizeBytes = -1;  // -1 when not known
  int64_t bitRate = 0;         // whole input, bits per second
  int videoStreamIndex = -1;   // the default video stream
  int audioStreamIndex = -1;   // the default audio stream
  QString videoCodec;          // decoder name, lower case
  int width = 0;               // the picture as shown: a rotated stream's upright size
  int height = 0;
  int rotationDegrees = 0;     // clockwise turn that shows the stored picture upright: 0, 90, 180 or 270
  int bitDepth = 0;            // bits per sample of the decoded picture, 0 when unknown
  QString colorTransfer;       // libav's name of a stated transfer ("smpte2084"), empty when unstated
  double frameRate = 0;
  double displayAspect = 0;    // stream 0's display aspect ratio, 0 when unknown
  int64_t videoBitRate = 0;
  QString audioCodec;
  int sampleRate = 0;
  int channels = 0;
  int64_t audioBitRate = 0;
  SourceTracks tracks;         // every sound and subtitle stream and the chapters, in stream order
  int64_t videoFrameCount = 0; // as the container states it, 0 when unknown
  // The container lists where the key pictures of the video are (MP4, AVI,
  // Matroska), so a seek lands on one. Without such an index (transport and
  // program streams) a seek searches timestamps and may land between them.
  bool keyPicturesIndexed = false;
  // A DVD title's: the demuxer ids of the streams its start carries, so that
  // a chosen stream the disc lists but never sends is known absent.
  std::vector<int> titleStreamIds;
};

}  // namespace ferrowind
