#pragma once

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
};

}  // namespace ferrowind
