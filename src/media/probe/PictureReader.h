#pragma once

#include "common/BitmapView.h"
#include "media/probe/Demuxer.h"

#include <QString>

#include <cstdint>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace ferrowind {

// The pictures of one video stream of a demuxer: decoding them in turn,
// seeking, and copying the current one into a bitmap.
class PictureReader {
 public:
  explicit PictureReader(Demuxer& demuxer) : m_demuxer(demuxer) {}
  ~PictureReader();
  PictureReader(const PictureReader&) = delete;
  PictureReader& operator=(const PictureReader&) = delete;

  // Opens the decoder of the stream of the open demuxer; false with *error.
  // frameRate steps the position of pictures that carry no timestamp;
  // rotationDegrees (0, 90, 180, 270, clockwise) turns every picture upright.
  bool open(int streamIndex, double frameRate, int rotationDegrees, QString* error);
  // Threads the decoder of the next open uses: 1 (the default) gives each
  // picture as soon as its packet is in, which probing and grabbing want;
  // more decode several pictures at once, each given a few packets later,
  // which playing in turn wants.
  void setDecodeThreads(int threads) { m_decodeThreads = threads > 1 ? threads : 1; }
  void close();
  bool isOpen() const { return m_decoder != nullptr; }

  // Seeks so that the next decoded picture is the one at or after the
  // position; an input that cannot seek is opened again and read from its
  // start. False with *error when reopening fails, leaving the demuxer closed.
  // Inputs without an index (transport streams) may land between key
  // pictures; the seek then starts further back until it lands on one.
  bool seek(int64_t positionMicros, QString* error);
  // True when a picture came out; false at the end of the input or on an error.
  bool decodeNext();
  bool atEnd() const { return m_ended; }
  int64_t positionMicros() const { return m_pictureMicros; }
  // The current picture's upright size.
  int width() const;
  int height() const;
  // Scales the current picture, upright, into the target's size and pixel
  // layout (BGR 24-bit or BGRX 32-bit). False when there is no picture.
  bool copyInto(const BitmapView& target);

 private:
  int64_t framePositionMicros(const AVFrame* frame) const;
  int takeReadyPicture();
  bool seekFrom(int64_t startMicros, QString* error);
  bool sideways() const { return m_rotationDegrees == 90 || m_rotationDegrees == 270; }

  Demuxer& m_demuxer;
  int m_streamIndex = -1;
  double m_frameRate = 0;
  int m_rotationDegrees = 0;
  int m_decodeThreads = 1;
  bool m_keyPicturesIndexed = false;
  AVCodecContext* m_decoder = nullptr;
  AVPacket* m_packet = nullptr;
  AVFrame* m_decoded = nullptr;
  AVFrame* m_picture = nullptr;
  AVFrame* m_scaled = nullptr;
  SwsContext* m_scaler = nullptr;

  AVRational m_timeBase{1, 1};
  int64_t m_startTs = 0;
  bool m_havePicture = false;
  bool m_draining = false;
  bool m_ended = false;
  std::optional<int64_t> m_skipBeforeMicros;
  // Where the last seek started looking, while its first packet of the stream
  // is not yet read.
  std::optional<int64_t> m_seekStartMicros;
  int64_t m_pictureMicros = 0;
  // The position of the last picture decoded, also of one skipped: pictures
  // without times (raw elementary streams) count on from it.
  std::optional<int64_t> m_decodedMicros;
};

}  // namespace ferrowind
