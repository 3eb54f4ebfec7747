#include "media/probe/PictureReader.h"

#include "media/probe/AvErrorText.h"
#include "media/probe/MediaFactsReader.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/mathematics.h>
}

namespace ferrowind {
namespace {

// How far before the asked position a seek that missed a key picture starts
// again; each further miss doubles it.
constexpr int64_t kFirstSeekBackMicros = 1000000;

// Turns a scaled picture clockwise into the target; the source holds the
// target's rows as columns for a quarter turn.
void turnInto(const uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight, int clockwiseDegrees,
              const BitmapView& target) {
  const int pixel = target.bytesPerPixel;
  for (int y = 0; y < target.height; ++y) {
    uint8_t* out = target.bits + int64_t(y) * target.stride;
    for (int x = 0; x < target.width; ++x, out += pixel) {
      int sx = x;
      int sy = y;
      if (clockwiseDegrees == 90) {
        sx = y;
        sy = sourceHeight - 1 - x;
      } else if (clockwiseDegrees == 180) {
        sx = sourceWidth - 1 - x;
        sy = sourceHeight - 1 - y;
      } else if (clockwiseDegrees == 270) {
        sx = sourceWidth - 1 - y;
        sy = x;
      }
      std::memcpy(out, source + int64_t(sy) * sourceStride + int64_t(sx) * pixel, size_t(pixel));
    }
  }
}

}  // namespace

PictureReader::~PictureReader() { close(); }

void PictureReader::close() {
  sws_freeContext(m_scaler);
  m_scaler = nullptr;
  av_frame_free(&m_scaled);
  av_frame_free(&m_picture);
  av_frame_free(&m_decoded);
  av_packet_free(&m_packet);
  avcodec_free_context(&m_decoder);
  m_streamIndex = -1;
  m_havePicture = m_draining = m_ended = false;
  m_skipBeforeMicros.reset();
  m_seekStartMicros.reset();
  m_pictureMicros = 0;
  m_decodedMicros.reset();
}

bool PictureReader::open(int streamIndex, double frameRate, int rotationDegrees, QString* error) {
  close();
  const AVFormatContext* format = m_demuxer.context();
  const AVStream* stream = format->streams[streamIndex];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    *error = QStringLiteral("No decoder for the video codec %1").arg(codecName(stream->codecpar));
    return false;
  }
  m_decoder = avcodec_alloc_context3(codec);
  m_packet = av_packet_alloc();
  m_decoded = av_frame_alloc();
  m_picture = av_frame_alloc();
  m_scaled = av_frame_alloc();
  if (!m_decoder || !m_packet || !m_decoded || !m_picture || !m_scaled) {
    close();
    *error = QStringLiteral("Out of memory");
    return false;
  }
  int status = avcodec_parameters_to_context(m_decoder, stream->codecpar);
  if (status >= 0) {
    m_decoder->pkt_timebase = stream->time_base;
    // Frame threads hold back the first picture until several packets are
    // in: only readers that play pictures in turn ask for them.
    m_decoder->thread_count = m_decodeThreads;
    if (m_decodeThreads > 1) m_decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    status = avcodec_open2(m_decoder, codec, nullptr);
  }
  if (status < 0) {
    close();
    *error = QStringLiteral("Cannot open the %1 decoder: %2").arg(codecName(stream->codecpar), avErrorText(status));
    return false;
  }
  m_streamIndex = streamIndex;
  m_keyPicturesIndexed = avformat_index_get_entries_count(stream) > 0;
  m_frameRate = frameRate;
  m_rotationDegrees = rotationDegrees;
  m_timeBase = stream->time_base;
  if (stream->start_time != AV_NOPTS_VALUE) {
    m_startTs = stream->start_time;
  } else if (format->start_time != AV_NOPTS_VALUE) {
    m_startTs = av_rescale_q(format->start_time, AV_TIME_BASE_Q, m_timeBase);
  } else {
    m_startTs = 0;
  }
  return true;
}

int PictureReader::width() const {
  if (!m_havePicture) return 0;
  return sideways() ? m_picture->height : m_picture->width;
}

int PictureReader::height() const {
  if (!m_havePicture) return 0;
  return sideways() ? m_picture->width : m_picture->height;
}

int64_t PictureReader::framePositionMicros(const AVFrame* frame) const {
  int64_t ts = frame->best_effort_timestamp;
  if (ts == AV_NOPTS_VALUE) ts = frame->pts;
  if (ts == AV_NOPTS_VALUE) {
    const int64_t stepMicros = m_frameRate > 0 ? int64_t(1e6 / m_frameRate + 0.5) : 0;
    return m_decodedMicros ? *m_decodedMicros + stepMicros : 0;
  }
  return av_rescale_q(ts - m_startTs, m_timeBase, kMicrosBase);
}

// Takes the next picture the decoder has ready. 1: a picture was taken,
// 0: the decoder needs more input, -1: the decoder is drained.
int PictureReader::takeReadyPicture() {
  for (;;) {
    const int status = avcodec_receive_frame(m_decoder, m_decoded);
    if (status == AVERROR(EAGAIN)) return m_draining ? -1 : 0;
    if (status == AVERROR_EOF) return -1;
    // A damaged picture is dropped; the decoder goes on with the next one.
    if (status < 0) return m_draining ? -1 : 0;
    if (m_decoded->width <= 0 || m_decoded->height <= 0 || !m_decoded->data[0]) {
      av_frame_unref(m_decoded);
      continue;
    }
    const int64_t position = framePositionMicros(m_decoded);
    m_decodedMicros = position;
    if (m_skipBeforeMicros && position < *m_skipBeforeMicros) {
      av_frame_unref(m_decoded);
      continue;
    }
    m_skipBeforeMicros.reset();
    av_frame_unref(m_picture);
    av_frame_move_ref(m_picture, m_decoded);
    m_pictureMicros = position;
    m_havePicture = true;
    return 1;
  }
}

bool PictureReader::decodeNext() {
  if (!m_demuxer.context() || !m_decoder || m_ended) return false;
  m_demuxer.startCall();
  int readFailures = 0;
  for (;;) {
    const int ready = takeReadyPicture();
    if (ready > 0) return true;
    if (ready < 0) {
      m_ended = true;
      return false;
    }
    AVFormatContext* format = m_demuxer.context();
    const int status = av_read_frame(format, m_packet);
    if (status < 0) {
      const bool atInputEnd = status == AVERROR_EOF || status == AVERROR_EXIT ||
                              (format->pb && (avio_feof(format->pb) || format->pb->error));
      if (atInputEnd || ++readFailures > kMaxConsecutiveReadErrors) {
        m_draining = true;
        avcodec_send_packet(m_decoder, nullptr);
      }
      continue;
    }
    readFailures = 0;
    if (m_packet->stream_index == m_streamIndex) {
      if (m_seekStartMicros) {
        const int64_t startMicros = *m_seekStartMicros;
        m_seekStartMicros.reset();
        if (!(m_packet->flags & AV_PKT_FLAG_KEY)) {
          // The seek landed between key pictures, where the decoder has
          // nothing to start from: start further back, at last from before
          // the first packet.
          av_packet_unref(m_packet);
          const int64_t target = m_skipBeforeMicros.value_or(startMicros);
          const int64_t back = std::max(kFirstSeekBackMicros, 2 * (target - startMicros));
          QString error;
          if (!seekFrom(target - back > 0 ? target - back : -kFirstSeekBackMicros, &error)) {
            m_ended = true;
            return false;
          }
          m_skipBeforeMicros = target;
          continue;
        }
      }
      // A packet the decoder refuses is skipped; the pictures after it still come.
      avcodec_send_packet(m_decoder, m_packet);
    }
    av_packet_unref(m_packet);
  }
}

bool PictureReader::seek(int64_t positionMicros, QString* error) {
  if (!m_demuxer.context() || !m_decoder) return false;
  m_demuxer.startCall();
  positionMicros = std::max<int64_t>(positionMicros, 0);
  // Near the start of an input without a key index, reading from its start
  // costs less than a search that may land between key pictures.
  const bool nearStart = !m_keyPicturesIndexed && positionMicros < kFirstSeekBackMicros;
  if (!seekFrom(nearStart ? -kFirstSeekBackMicros : positionMicros, error)) return false;
  m_skipBeforeMicros = positionMicros;
  return true;
}

// Seeks to the last key picture at or before startMicros, as the demuxer
// knows it; a negative start (before the first packet) reads from the start
// of the input. An input that cannot seek is opened again and read from its start.
bool PictureReader::seekFrom(int64_t startMicros, QString* error) {
  const int64_t target = m_startTs + av_rescale_q(startMicros, kMicrosBase, m_timeBase);
  bool fromStart = startMicros < 0;
  if (av_seek_frame(m_demuxer.context(), m_streamIndex, target, AVSEEK_FLAG_BACKWARD) < 0) {
    if (!m_demuxer.open(error)) return false;
    fromStart = true;
  }
  avcodec_flush_buffers(m_decoder);
  av_frame_unref(m_picture);
  m_havePicture = false;
  m_decodedMicros.reset();
  m_draining = false;
  m_ended = false;
  // From the very start there is nowhere further back to go.
  if (fromStart) {
    m_seekStartMicros.reset();
  } else {
    m_seekStartMicros = startMicros;
  }
  return true;
}

bool PictureReader::copyInto(const BitmapView& target) {
  if (!m_havePicture || !target.bits || target.width <= 0 || target.height <= 0) return false;
  if (target.bytesPerPixel != 3 && target.bytesPerPixel != 4) return false;
  const int64_t rowBytes = int64_t(target.width) * target.bytesPerPixel;
  if (target.stride < rowBytes) return false;
  const AVPixelFormat targetFormat = target.bytesPerPixel == 3 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGR0;
  // The stored picture is scaled to the target turned back, then turned upright.
  const int scaledWidth = sideways() ? target.height : target.width;
  const int scaledHeight = sideways() ? target.width : target.height;
  m_scaler = sws_getCachedContext(m_scaler, m_picture->width, m_picture->height, AVPixelFormat(m_picture->format),
                                  scaledWidth, scaledHeight, targetFormat, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!m_scaler) return false;
  // The scaler may write a little past the last pixel of a row, so it paints
  // into a padded frame of ours and only whole rows reach the caller's buffer.
  if (m_scaled->width != scaledWidth || m_scaled->height != scaledHeight || m_scaled->format != targetFormat) {
    av_frame_unref(m_scaled);
    m_scaled->width = scaledWidth;
    m_scaled->height = scaledHeight;
    m_scaled->format = targetFormat;
    if (av_frame_get_buffer(m_scaled, 0) < 0) {
      av_frame_unref(m_scaled);
      return false;
    }
  }
  const int rows = sws_scale(m_scaler, m_picture->data, m_picture->linesize, 0, m_picture->height, m_scaled->data,
                             m_scaled->linesize);
  if (rows != scaledHeight) return false;
  if (m_rotationDegrees != 0) {
    turnInto(m_scaled->data[0], m_scaled->linesize[0], scaledWidth, scaledHeight, m_rotationDegrees, target);
    return true;
  }
  for (int y = 0; y < target.height; ++y) {
    std::memcpy(target.bits + int64_t(y) * target.stride, m_scaled->data[0] + int64_t(y) * m_scaled->linesize[0],
                size_t(rowBytes));
  }
  return true;
}

}  // namespace ferrowind
