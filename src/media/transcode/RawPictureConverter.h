#pragma once

#include "effects/BandPool.h"
#include "effects/Frame24.h"
#include "media/transcode/EncoderPlan.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

struct SwsContext;

namespace ferrowind {

// The pictures of a hooked task's raw pipes into the effects' 24-bit working
// frame and back: BGR rows copied, yuv420p planes converted with libswscale
// as the ffmpeg tool converts them (bicubic flags, BT.601, limited range).
// Bands of 32 rows run at once on the pool, each with a scaler of its own,
// for widths on which libswscale writes whole rows (multiples of 8); other
// widths convert the picture whole through a padded picture. Into BGR the
// bands give the bytes of one whole-picture conversion; into yuv420p
// libswscale treats the last two rows of each band as it treats the last two
// of a picture (as the ffmpeg tool's own threads do at their slices), the
// same on every machine.
class RawPictureConverter {
 public:
  RawPictureConverter(const RawFrameFormat& format, BandPool& pool);
  ~RawPictureConverter();
  RawPictureConverter(const RawPictureConverter&) = delete;
  RawPictureConverter& operator=(const RawPictureConverter&) = delete;

  static size_t pictureBytes(RawPixels pixels, int width, int height);
  size_t decodedBytes() const { return pictureBytes(m_format.decoded, m_format.width, m_format.height); }
  size_t encodedBytes() const { return pictureBytes(m_format.encoded, m_format.width, m_format.height); }

  // One picture of the decoding worker's pipe into `picture` (of the
  // format's size); false when a scaler cannot be made.
  bool toPicture(const uint8_t* raw, Frame24& picture);
  // The picture into one picture for the encoding worker's pipe.
  bool fromPicture(const Frame24& picture, uint8_t* raw);

  // Whole-picture copies made besides the two conversions, so far. One
  // thread may convert in while another converts out.
  int64_t extraCopies() const { return m_extraCopies.load(); }

 private:
  struct Band {
    int y0 = 0;
    int y1 = 0;
    SwsContext* toBgr = nullptr;
    SwsContext* toYuv = nullptr;
  };
  bool banded() const { return m_format.width % 8 == 0; }
  SwsContext* scalerFor(Band& band, bool toBgr);

  RawFrameFormat m_format;
  BandPool& m_pool;
  std::vector<Band> m_bands;
  // The whole picture with room past each row, one for each way.
  std::vector<uint8_t> m_paddedIn;
  std::vector<uint8_t> m_paddedOut;
  int m_paddedStride = 0;
  std::atomic<int64_t> m_extraCopies{0};
};

}  // namespace ferrowind
