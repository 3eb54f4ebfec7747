#pragma once

#include "common/BitmapView.h"
#include "media/probe/MediaFacts.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace ferrowind {

// The in-process prober and frame grabber on libavformat/libavcodec/libswscale.
// Not thread-safe; one instance per user.
class TFFDecoder {
 public:
  TFFDecoder();
  ~TFFDecoder();
  TFFDecoder(const TFFDecoder&) = delete;
  TFFDecoder& operator=(const TFFDecoder&) = delete;

  // Opens a file path or a DVD title's "opendvd:" input text (whose chosen
  // audio stream is the default audio stream). False with lastError() when the
  // input cannot be opened or holds no stream that can be decoded.
  bool open(const QString& inputName);
  // The threads the picture decoder of later opens uses (1 by default):
  // several for a reader that plays pictures in turn, at the cost of a few
  // packets' delay before the first picture.
  void setPictureThreads(int threads);
  void close();
  bool isOpen() const;
  QString lastError() const;

  const MediaFacts& facts() const;
  // The information text, lines ending in "\r\n":
  //   Input #0, <format>, from '<name>':
  //     Duration: HH:MM:SS.mmm, start: S.SSSSSS, bitrate: N kb/s
  //     File Size: 12.3 MB
  //     Stream #0:0: Video: <codec>, <w>x<h>, <fps> fps
  //     Stream #0:1: Audio: <codec>, <rate> Hz, <channels> channels
  // Sizes use decimal units with one decimal: KB below 1,000,000 bytes, MB
  // below 1,000,000,000, else GB. Unknown values read "N/A".
  QString infoText() const;

  // Seeks so that the next decoded picture is the one at or after the
  // position (microseconds from the start of the input).
  bool seek(int64_t positionMicros);
  // Decodes up to the next picture of the default video stream. True when a
  // picture came out; false at the end of the input or on an error.
  bool decodeNextPicture();
  bool atEnd() const;
  // Presentation time of the last decoded picture, microseconds from the start.
  int64_t picturePositionMicros() const;
  // Pictures come upright: a stream stored turned is turned back.
  int pictureWidth() const;
  int pictureHeight() const;
  // Scales the last decoded picture into the target's size and pixel layout
  // (BGR 24-bit or BGRX 32-bit). False when there is no picture.
  bool copyPicture(const BitmapView& target) const;

 private:
  bool openDvdTitle(const QString& inputText);

  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace ferrowind
