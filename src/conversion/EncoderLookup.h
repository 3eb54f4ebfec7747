#pragma once

#include "conversion/FrameSize.h"

#include <QString>

namespace ferrowind {

enum class StreamKind { Video, Audio };

// The encoder facts the option builder needs from FFmpeg. The core does not
// link FFmpeg; FfmpegEncoderLookup in the media layer asks it.
class EncoderLookup {
public:
  virtual ~EncoderLookup() = default;
  // Short name of the encoder FFmpeg picks for a stream of this kind in the
  // output format guessed from the file name; empty when any step finds nothing.
  virtual QString defaultEncoder(const QString& fileName, StreamKind kind) const = 0;
  virtual bool hasEncoder(const QString& name) const = 0;
  // The 8-bit picture format the encoder of that short name writes: yuv420p
  // when it takes it, else its own 8-bit 4:2:0 form (yuvj420p), else its first
  // 8-bit form; empty when the encoder is unknown or has none.
  virtual QString eightBitPictureFormat(const QString& encoder) const = 0;
  // What the sides of a picture the encoder writes must be divisible by: 2 and
  // 2 where its picture format halves the colour planes both ways (4:2:0);
  // 1 and 1 when it halves nothing or the encoder is unknown.
  virtual FrameSize pictureSizeStep(const QString& encoder) const {
    (void)encoder;
    return {1, 1};
  }
};

}  // namespace ferrowind
