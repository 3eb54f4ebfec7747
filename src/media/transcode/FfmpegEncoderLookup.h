#pragma once

#include "conversion/EncoderLookup.h"

namespace ferrowind {

// Encoder facts from the linked FFmpeg libraries.
class FfmpegEncoderLookup final : public EncoderLookup {
public:
  QString defaultEncoder(const QString& fileName, StreamKind kind) const override;
  bool hasEncoder(const QString& name) const override;
  QString eightBitPictureFormat(const QString& encoder) const override;
  FrameSize pictureSizeStep(const QString& encoder) const override;
};

}  // namespace ferrowind
