/*
 * Moves pictures between packed raw buffers and Frame24, copying BGR rows and sending yuv420p
 * through libswscale. The constructor cuts the height into bands, and each band gets a scaler for
 * each direction on first use, kept until the destructor. Where the width allows, the bands are
 * converted at once on the pool; otherwise one scaler handles the whole picture through a padded
 * buffer and only the row copies are spread out. The two directions share no scaler or buffer, so
 * one thread may run each, but two threads must not run the same direction on one object.
 */
#include "media/transcode/RawPictureConverter.h"

#include "effects/BandedEffects.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

namespace ferrowind {

namespace {

// Bands of a fixed height, whatever the number of threads: libswscale's
// BGR to yuv420p converts the last two rows of each call its own way, so the
// picture must be cut the same way on every machine to come out the same.
constexpr int kBandRows = 32;

struct Planes {
  uint8_t* data[4] = {};
  int stride[4] = {};
};

// The yuv420p planes of rows [y0, y1) (y0 even) of a packed picture, as the
// rawvideo muxer lays them out one after another.
Planes yuvPlanes(uint8_t* raw, int width, int height, int y0) {
  // Chroma sizes round up for odd pictures. For 64x48 and y0 = 32, luma starts at 2048, the first
  // chroma plane at 3072 + 16 * 32 = 3584 and the second at 3072 + 768 + 512 = 4352.
  const int chromaWidth = (width + 1) / 2;
  const int chromaHeight = (height + 1) / 2;
  Planes planes;
  planes.data[0] = raw + size_t(y0) * width;
  planes.data[1] = raw + size_t(width) * height + size_t(y0 / 2) * chromaWidth;
  planes.data[2] = raw + size_t(width) * height + size_t(chromaWidth) * chromaHeight + size_t(y0 / 2) * chromaWidth;
  planes.stride[0] = width;
  planes.stride[1] = planes.stride[2] = chromaWidth;
  return planes;
}

// Both pointers are those of row 0, not of y0, so bands can share them.
void copyRows(const uint8_t* from, size_t fromStride, uint8_t* to, size_t toStride, size_t rowBytes, int y0, int y1) {
  for (int y = y0; y < y1; ++y) std::memcpy(to + size_t(y) * toStride, from + size_t(y) * fromStride, rowBytes);
}

}  // namespace

// The padded stride has at least 64 spare bytes after each row and is a multiple of 64: a width of
// 100 needs 300 bytes and gets 384.
RawPictureConverter::RawPictureConverter(const RawFrameFormat& format, BandPool& pool)
    : m_format(format), m_pool(pool), m_paddedStride(int((size_t(std::max(format.width, 0)) * 3 + 64 + 63) / 64 * 64)) {
  const int height = std::max(format.height, 0);
  // 70 rows give [0, 32), [32, 64) and [64, 70), or one band of 70 when the width is no multiple
  // of 8. A height of zero or less gives no bands, which both conversions answer with false.
  const int bandRows = banded() ? kBandRows : std::max(height, 1);
  for (int y0 = 0; y0 < height; y0 += bandRows) m_bands.push_back(Band{y0, std::min(height, y0 + bandRows)});
}

RawPictureConverter::~RawPictureConverter() {
  // A direction that was not used still holds null here, which sws_freeContext accepts.
  for (Band& band : m_bands) {
    sws_freeContext(band.toBgr);
    sws_freeContext(band.toYuv);
  }
}

// Sizes of zero or less count as empty. A 5x3 yuv420p picture takes 15 bytes of luma and twice 3 *
// 2 of chroma, 27 in all.
size_t RawPictureConverter::pictureBytes(RawPixels pixels, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  if (pixels == RawPixels::Bgr24) return size_t(width) * 3 * size_t(height);
  return size_t(width) * height + 2 * size_t((width + 1) / 2) * size_t((height + 1) / 2);
}

// Creates the scaler on first use and stores it in the band through the reference. Nothing locks
// here, so it is called before the pool runs, not from inside a band. After a failure the slot
// stays null and the next picture tries again.
SwsContext* RawPictureConverter::scalerFor(Band& band, bool toBgr) {
  SwsContext*& scaler = toBgr ? band.toBgr : band.toYuv;
  if (!scaler) {
    const int rows = band.y1 - band.y0;
    const AVPixelFormat from = toBgr ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGR24;
    const AVPixelFormat to = toBgr ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_YUV420P;
    // The flags the ffmpeg tool gives the scalers it puts between formats.
    scaler = sws_getContext(m_format.width, rows, from, m_format.width, rows, to, SWS_BICUBIC, nullptr, nullptr,
                            nullptr);
  }
  return scaler;
}

// The frame must already have the format's size, as it is not resized here, and `raw` must hold
// decodedBytes() bytes.
bool RawPictureConverter::toPicture(const uint8_t* raw, Frame24& picture) {
  const int w = m_format.width;
  const int h = m_format.height;
  if (picture.width() != w || picture.height() != h || m_bands.empty()) return false;
  const size_t rowBytes = size_t(w) * 3;
  if (m_format.decoded == RawPixels::Bgr24) {
    forEachRowBand(m_pool, h, [&](int y0, int y1) {
      copyRows(raw, rowBytes, picture.bits(), size_t(picture.stride()), rowBytes, y0, y1);
    }, w);
    return true;
  }
  if (!banded()) {
    // libswscale leaves the last pixels of such rows unwritten unless each
    // row has room past its end.
    m_paddedIn.resize(size_t(m_paddedStride) * h);
    SwsContext* scaler = scalerFor(m_bands.front(), true);
    if (!scaler) return false;
    // The cast only fits the shared Planes type; sws_scale reads its source and does not write to
    // it.
    const Planes in = yuvPlanes(const_cast<uint8_t*>(raw), w, h, 0);
    uint8_t* out[4] = {m_paddedIn.data(), nullptr, nullptr, nullptr};
    const int outStride[4] = {m_paddedStride, 0, 0, 0};
    sws_scale(scaler, in.data, in.stride, 0, h, out, outStride);
    forEachRowBand(m_pool, h, [&](int y0, int y1) {
      copyRows(m_paddedIn.data(), size_t(m_paddedStride), picture.bits(), size_t(picture.stride()), rowBytes, y0, y1);
    }, w);
    ++m_extraCopies;
    return true;
  }
  // All scalers are made before any band starts, so a failure returns before the picture is
  // touched.
  for (Band& band : m_bands)
    if (!scalerFor(band, true)) return false;
  // Each band goes to libswscale as a picture of its own, starting at row 0 of a context made for
  // just its rows; the plane pointers carry the offset.
  m_pool.run(int(m_bands.size()), [&](int i) {
    Band& band = m_bands[size_t(i)];
    const Planes in = yuvPlanes(const_cast<uint8_t*>(raw), w, h, band.y0);
    uint8_t* out[4] = {picture.row(band.y0), nullptr, nullptr, nullptr};
    const int outStride[4] = {picture.stride(), 0, 0, 0};
    sws_scale(band.toBgr, in.data, in.stride, 0, band.y1 - band.y0, out, outStride);
  });
  return true;
}

// The mirror of toPicture, on its own scalers and buffer; `raw` must have room for encodedBytes()
// bytes.
bool RawPictureConverter::fromPicture(const Frame24& picture, uint8_t* raw) {
  const int w = m_format.width;
  const int h = m_format.height;
  if (picture.width() != w || picture.height() != h || m_bands.empty()) return false;
  const size_t rowBytes = size_t(w) * 3;
  if (m_format.encoded == RawPixels::Bgr24) {
    forEachRowBand(m_pool, h, [&](int y0, int y1) {
      copyRows(picture.bits(), size_t(picture.stride()), raw, rowBytes, rowBytes, y0, y1);
    }, w);
    return true;
  }
  if (!banded()) {
    // A buffer apart from m_paddedIn, so that a toPicture on another thread does not overwrite it.
    // After the first picture the size stays the same and nothing is allocated.
    m_paddedOut.resize(size_t(m_paddedStride) * h);
    forEachRowBand(m_pool, h, [&](int y0, int y1) {
      copyRows(picture.bits(), size_t(picture.stride()), m_paddedOut.data(), size_t(m_paddedStride), rowBytes, y0, y1);
    }, w);
    ++m_extraCopies;
    SwsContext* scaler = scalerFor(m_bands.front(), false);
    if (!scaler) return false;
    const uint8_t* in[4] = {m_paddedOut.data(), nullptr, nullptr, nullptr};
    const int inStride[4] = {m_paddedStride, 0, 0, 0};
    const Planes out = yuvPlanes(raw, w, h, 0);
    sws_scale(scaler, in, inStride, 0, h, out.data, out.stride);
    return true;
  }
  for (Band& band : m_bands)
    if (!scalerFor(band, false)) return false;
  m_pool.run(int(m_bands.size()), [&](int i) {
    Band& band = m_bands[size_t(i)];
    const uint8_t* in[4] = {picture.row(band.y0), nullptr, nullptr, nullptr};
    const int inStride[4] = {picture.stride(), 0, 0, 0};
    // Bands start at multiples of 32, so y0 / 2 is a whole chroma row and no two bands write the
    // same one.
    const Planes out = yuvPlanes(raw, w, h, band.y0);
    sws_scale(band.toYuv, in, inStride, 0, band.y1 - band.y0, out.data, out.stride);
  });
  return true;
}

}  // namespace ferrowind
