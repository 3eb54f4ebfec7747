#include "media/probe/TFFDecoder.h"

#include "media/probe/AvErrorText.h"
#include "mediatext/MediaInfoText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

namespace ferrowind {
namespace {

// Bounds that keep a hostile or broken input from stalling the prober: how much
// is read to identify the streams, and how long one call may take.
constexpr int64_t kProbeSizeBytes = 10 * 1000 * 1000;
constexpr int64_t kAnalyzeDurationMicros = 10 * 1000 * 1000;
constexpr auto kCallTimeLimit = std::chrono::seconds(30);
// When neither the container nor a stream states a length, the input is read
// to its end to measure it, but only when the end is this close.
constexpr int64_t kDurationScanLimitBytes = 64LL * 1024 * 1024;
// A demuxer that keeps failing without reaching the end is given up on.
constexpr int kMaxConsecutiveReadErrors = 64;
constexpr AVRational kMicrosBase{1, 1000000};
const QString kDvdPrefix = QStringLiteral("opendvd:");

double rationalValue(AVRational value) {
  return value.num > 0 && value.den > 0 ? av_q2d(value) : 0.0;
}

double streamFrameRate(const AVStream* stream) {
  const double average = rationalValue(stream->avg_frame_rate);
  return average > 0 ? average : rationalValue(stream->r_frame_rate);
}

StreamSummary::Kind summaryKind(AVMediaType type) {
  switch (type) {
    case AVMEDIA_TYPE_VIDEO: return StreamSummary::Kind::Video;
    case AVMEDIA_TYPE_AUDIO: return StreamSummary::Kind::Audio;
    case AVMEDIA_TYPE_SUBTITLE: return StreamSummary::Kind::Subtitle;
    case AVMEDIA_TYPE_ATTACHMENT: return StreamSummary::Kind::Attachment;
    default: return StreamSummary::Kind::Data;
  }
}

QString codecName(const AVCodecParameters* parameters) {
  return QString::fromUtf8(avcodec_get_name(parameters->codec_id)).toLower();
}

}  // namespace

struct TFFDecoder::Impl {
  // Opens the demuxer on `*context` (allocated, options set); returns a libav
  // status. Files use the "file:" protocol; inputs read by our own code (the
  // DVD reader) install an opener that attaches their AVIOContext with
  // AVFMT_FLAG_CUSTOM_IO before calling avformat_open_input.
  using InputOpener = std::function<int(AVFormatContext** context)>;

  QString inputName;
  QString error;
  MediaFacts facts;
  QString infoText;
  InputOpener opener;

  AVFormatContext* format = nullptr;
  AVCodecContext* videoDecoder = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* decoded = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* scaled = nullptr;
  SwsContext* scaler = nullptr;

  AVRational videoTimeBase{1, 1};
  int64_t videoStartTs = 0;
  bool havePicture = false;
  bool draining = false;
  bool ended = false;
  std::optional<int64_t> skipBeforeMicros;
  int64_t pictureMicros = 0;
  std::chrono::steady_clock::time_point deadline;

  ~Impl() { release(); }

  void release() {
    sws_freeContext(scaler);
    scaler = nullptr;
    av_frame_free(&scaled);
    av_frame_free(&picture);
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avcodec_free_context(&videoDecoder);
    avformat_close_input(&format);
    havePicture = draining = ended = false;
    skipBeforeMicros.reset();
    pictureMicros = 0;
  }

  bool fail(const QString& message) {
    error = message;
    release();
    facts = MediaFacts{};
    infoText.clear();
    return false;
  }

  void startCall() { deadline = std::chrono::steady_clock::now() + kCallTimeLimit; }

  static int interruptCallback(void* opaque) {
    const auto* self = static_cast<const Impl*>(opaque);
    return std::chrono::steady_clock::now() > self->deadline ? 1 : 0;
  }

  // A demuxer on the input, with its streams identified when `identify` is set.
  AVFormatContext* openFormat(bool identify) {
    AVFormatContext* context = avformat_alloc_context();
    if (!context) {
      error = QStringLiteral("Out of memory");
      return nullptr;
    }
    context->interrupt_callback.callback = &Impl::interruptCallback;
    context->interrupt_callback.opaque = this;
    context->probesize = kProbeSizeBytes;
    context->max_analyze_duration = kAnalyzeDurationMicros;
    int status = opener(&context);  // frees the context on failure
    if (status < 0) {
      error = QStringLiteral("Cannot open '%1': %2").arg(inputName, avErrorText(status));
      return nullptr;
    }
    if (identify) {
      status = avformat_find_stream_info(context, nullptr);
      if (status < 0) {
        avformat_close_input(&context);
        error = QStringLiteral("Cannot read the streams of '%1': %2").arg(inputName, avErrorText(status));
        return nullptr;
      }
    }
    return context;
  }

  bool openInput() {
    startCall();
    format = openFormat(true);
    if (!format) return fail(error);
    readFacts();
    if (indexPointsPastEnd()) {
      return fail(QStringLiteral("'%1' is truncated: its index points past the end of the file").arg(inputName));
    }
    if (facts.durationMicros <= 0) facts.durationMicros = scanDurationMicros();
    bool decodable = false;
    if (facts.videoStreamIndex >= 0) {
      decodable = openVideoDecoder();
      if (!decodable && facts.audioStreamIndex < 0) return fail(error);
    }
    if (!decodable && facts.audioStreamIndex >= 0) {
      const AVCodecParameters* audio = format->streams[facts.audioStreamIndex]->codecpar;
      decodable = avcodec_find_decoder(audio->codec_id) != nullptr;
      if (!decodable) error = QStringLiteral("No decoder for the audio codec %1").arg(codecName(audio));
    }
    if (!decodable) {
      return fail(error.isEmpty()
                      ? QStringLiteral("'%1' holds no audio or video stream").arg(inputName)
                      : error);
    }
    packet = av_packet_alloc();
    decoded = av_frame_alloc();
    picture = av_frame_alloc();
    scaled = av_frame_alloc();
    if (!packet || !decoded || !picture || !scaled) return fail(QStringLiteral("Out of memory"));
    infoText = composeInfoText(infoTextInput());
    error.clear();
    return true;
  }

  void readFacts() {
    facts = MediaFacts{};
    facts.formatName = QString::fromUtf8(format->iformat->name);
    if (format->pb) {
      const int64_t size = avio_size(format->pb);
      facts.fileSizeBytes = size >= 0 ? size : -1;
    }
    facts.bitRate = std::max<int64_t>(format->bit_rate, 0);
    if (format->start_time != AV_NOPTS_VALUE) facts.startMicros = format->start_time;

    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, video >= 0 ? video : -1, nullptr, 0);
    facts.videoStreamIndex = video >= 0 ? video : -1;
    facts.audioStreamIndex = audio >= 0 ? audio : -1;

    if (facts.videoStreamIndex >= 0) {
      const AVStream* stream = format->streams[facts.videoStreamIndex];
      facts.videoCodec = codecName(stream->codecpar);
      facts.width = std::max(stream->codecpar->width, 0);
      facts.height = std::max(stream->codecpar->height, 0);
      facts.frameRate = streamFrameRate(stream);
      facts.videoBitRate = std::max<int64_t>(stream->codecpar->bit_rate, 0);
      facts.videoFrameCount = std::max<int64_t>(stream->nb_frames, 0);
    }
    if (facts.audioStreamIndex >= 0) {
      const AVCodecParameters* parameters = format->streams[facts.audioStreamIndex]->codecpar;
      facts.audioCodec = codecName(parameters);
      facts.sampleRate = std::max(parameters->sample_rate, 0);
      facts.channels = std::max(parameters->ch_layout.nb_channels, 0);
      facts.audioBitRate = std::max<int64_t>(parameters->bit_rate, 0);
    }
    if (format->nb_streams > 0 && format->streams[0]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      AVStream* first = format->streams[0];
      const int width = first->codecpar->width;
      const int height = first->codecpar->height;
      if (width > 0 && height > 0) {
        const AVRational sar = av_guess_sample_aspect_ratio(format, first, nullptr);
        const double pixelAspect = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0;
        facts.displayAspect = pixelAspect * width / height;
      }
    }
    facts.durationMicros = statedDurationMicros();
  }

  // A container whose index was read at open (MP4's moov) but whose media
  // data is cut short would promise pictures that never come.
  bool indexPointsPastEnd() const {
    if (facts.fileSizeBytes <= 0) return false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      AVStream* stream = format->streams[i];
      const int count = avformat_index_get_entries_count(stream);
      if (count <= 0) continue;
      const AVIndexEntry* last = avformat_index_get_entry(stream, count - 1);
      if (last && last->pos >= 0 && last->pos + last->size > facts.fileSizeBytes) return true;
    }
    return false;
  }

  // The container's length, else the longest stream's, else the frame count
  // the container states times the frame duration.
  int64_t statedDurationMicros() const {
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) return format->duration;
    int64_t longest = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      const AVStream* stream = format->streams[i];
      if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0) continue;
      longest = std::max(longest, av_rescale_q(stream->duration, stream->time_base, kMicrosBase));
    }
    if (longest > 0) return longest;
    if (facts.videoFrameCount > 0 && facts.frameRate > 0) {
      return int64_t(double(facts.videoFrameCount) * 1e6 / facts.frameRate + 0.5);
    }
    return 0;
  }

  // Reads a short input without a stated length to its end: the span its
  // packets cover, a picture without a duration counting one frame. A single
  // image thus lasts one frame (0.040 s at 25 fps). 0 when the end is too far.
  int64_t scanDurationMicros() {
    AVFormatContext* scan = openFormat(false);
    if (!scan) {
      error.clear();
      return 0;
    }
    AVPacket* scanPacket = av_packet_alloc();
    const int64_t frameMicros = facts.frameRate > 0 ? int64_t(1e6 / facts.frameRate + 0.5) : 0;
    int64_t firstMicros = INT64_MAX;
    int64_t endMicros = INT64_MIN;
    int64_t videoPackets = 0;
    bool reachedEnd = false;
    int failures = 0;
    while (scanPacket) {
      const int status = av_read_frame(scan, scanPacket);
      if (status == AVERROR_EOF || (status < 0 && scan->pb && avio_feof(scan->pb))) {
        reachedEnd = true;
        break;
      }
      if (status < 0) {
        if (status == AVERROR_EXIT || ++failures > kMaxConsecutiveReadErrors) break;
        continue;
      }
      failures = 0;
      const AVStream* stream = scan->streams[scanPacket->stream_index];
      const bool isVideo = scanPacket->stream_index == facts.videoStreamIndex;
      if (isVideo) ++videoPackets;
      const int64_t ts = scanPacket->pts != AV_NOPTS_VALUE ? scanPacket->pts : scanPacket->dts;
      if (ts != AV_NOPTS_VALUE) {
        const int64_t startMicros = av_rescale_q(ts, stream->time_base, kMicrosBase);
        int64_t lengthMicros = scanPacket->duration > 0
                                   ? av_rescale_q(scanPacket->duration, stream->time_base, kMicrosBase)
                                   : 0;
        if (lengthMicros == 0 && isVideo) lengthMicros = frameMicros;
        firstMicros = std::min(firstMicros, startMicros);
        endMicros = std::max(endMicros, startMicros + lengthMicros);
      }
      av_packet_unref(scanPacket);
      if (scan->pb && avio_tell(scan->pb) > kDurationScanLimitBytes) break;
    }
    av_packet_free(&scanPacket);
    avformat_close_input(&scan);
    if (!reachedEnd) return 0;
    if (endMicros > firstMicros && firstMicros != INT64_MAX) return endMicros - firstMicros;
    return videoPackets * frameMicros;
  }

  bool openVideoDecoder() {
    const AVStream* stream = format->streams[facts.videoStreamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
      error = QStringLiteral("No decoder for the video codec %1").arg(codecName(stream->codecpar));
      return false;
    }
    videoDecoder = avcodec_alloc_context3(codec);
    if (!videoDecoder) {
      error = QStringLiteral("Out of memory");
      return false;
    }
    int status = avcodec_parameters_to_context(videoDecoder, stream->codecpar);
    if (status >= 0) {
      videoDecoder->pkt_timebase = stream->time_base;
      // One picture at a time: frame threads would hold back the first picture
      // until several packets are in, which is what probing and grabbing want.
      videoDecoder->thread_count = 1;
      status = avcodec_open2(videoDecoder, codec, nullptr);
    }
    if (status < 0) {
      avcodec_free_context(&videoDecoder);
      error = QStringLiteral("Cannot open the %1 decoder: %2").arg(codecName(stream->codecpar), avErrorText(status));
      return false;
    }
    videoTimeBase = stream->time_base;
    if (stream->start_time != AV_NOPTS_VALUE) {
      videoStartTs = stream->start_time;
    } else if (format->start_time != AV_NOPTS_VALUE) {
      videoStartTs = av_rescale_q(format->start_time, AV_TIME_BASE_Q, videoTimeBase);
    } else {
      videoStartTs = 0;
    }
    return true;
  }

  InfoTextInput infoTextInput() const {
    InfoTextInput input;
    input.formatName = facts.formatName;
    input.inputName = inputName;
    input.durationMicros = facts.durationMicros;
    if (format->start_time != AV_NOPTS_VALUE) input.startMicros = format->start_time;
    input.bitRate = facts.bitRate;
    input.fileSizeBytes = facts.fileSizeBytes;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      const AVStream* stream = format->streams[i];
      StreamSummary summary;
      summary.kind = summaryKind(stream->codecpar->codec_type);
      summary.codec = codecName(stream->codecpar);
      summary.width = stream->codecpar->width;
      summary.height = stream->codecpar->height;
      summary.frameRate = streamFrameRate(stream);
      summary.sampleRate = stream->codecpar->sample_rate;
      summary.channels = stream->codecpar->ch_layout.nb_channels;
      input.streams.push_back(summary);
    }
    return input;
  }

  int64_t framePositionMicros(const AVFrame* frame) const {
    int64_t ts = frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = frame->pts;
    if (ts == AV_NOPTS_VALUE) {
      const int64_t stepMicros = facts.frameRate > 0 ? int64_t(1e6 / facts.frameRate + 0.5) : 0;
      return havePicture ? pictureMicros + stepMicros : 0;
    }
    return av_rescale_q(ts - videoStartTs, videoTimeBase, kMicrosBase);
  }

  // Takes the next picture the decoder has ready. 1: a picture was taken,
  // 0: the decoder needs more input, -1: the decoder is drained.
  int takeReadyPicture() {
    for (;;) {
      const int status = avcodec_receive_frame(videoDecoder, decoded);
      if (status == AVERROR(EAGAIN)) return draining ? -1 : 0;
      if (status == AVERROR_EOF) return -1;
      // A damaged picture is dropped; the decoder goes on with the next one.
      if (status < 0) return draining ? -1 : 0;
      if (decoded->width <= 0 || decoded->height <= 0 || !decoded->data[0]) {
        av_frame_unref(decoded);
        continue;
      }
      const int64_t position = framePositionMicros(decoded);
      if (skipBeforeMicros && position < *skipBeforeMicros) {
        av_frame_unref(decoded);
        continue;
      }
      skipBeforeMicros.reset();
      av_frame_unref(picture);
      av_frame_move_ref(picture, decoded);
      pictureMicros = position;
      havePicture = true;
      return 1;
    }
  }

  bool decodeNext() {
    if (!format || !videoDecoder || ended) return false;
    startCall();
    int readFailures = 0;
    for (;;) {
      const int ready = takeReadyPicture();
      if (ready > 0) return true;
      if (ready < 0) {
        ended = true;
        return false;
      }
      const int status = av_read_frame(format, packet);
      if (status < 0) {
        const bool atInputEnd = status == AVERROR_EOF || status == AVERROR_EXIT ||
                                (format->pb && (avio_feof(format->pb) || format->pb->error));
        if (atInputEnd || ++readFailures > kMaxConsecutiveReadErrors) {
          draining = true;
          avcodec_send_packet(videoDecoder, nullptr);
        }
        continue;
      }
      readFailures = 0;
      if (packet->stream_index == facts.videoStreamIndex) {
        // A packet the decoder refuses is skipped; the pictures after it still come.
        avcodec_send_packet(videoDecoder, packet);
      }
      av_packet_unref(packet);
    }
  }

  bool seekTo(int64_t positionMicros) {
    if (!format || !videoDecoder) return false;
    startCall();
    positionMicros = std::max<int64_t>(positionMicros, 0);
    const int64_t target = videoStartTs + av_rescale_q(positionMicros, kMicrosBase, videoTimeBase);
    if (av_seek_frame(format, facts.videoStreamIndex, target, AVSEEK_FLAG_BACKWARD) < 0) {
      // Inputs that cannot seek are read again from their start.
      avformat_close_input(&format);
      format = openFormat(true);
      if (!format) {
        const QString message = error;
        return fail(message);
      }
    }
    avcodec_flush_buffers(videoDecoder);
    av_frame_unref(picture);
    havePicture = false;
    draining = false;
    ended = false;
    skipBeforeMicros = positionMicros;
    return true;
  }

  bool copyInto(const BitmapView& target) {
    if (!havePicture || !target.bits || target.width <= 0 || target.height <= 0) return false;
    if (target.bytesPerPixel != 3 && target.bytesPerPixel != 4) return false;
    const int64_t rowBytes = int64_t(target.width) * target.bytesPerPixel;
    if (target.stride < rowBytes) return false;
    const AVPixelFormat targetFormat = target.bytesPerPixel == 3 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGR0;
    scaler = sws_getCachedContext(scaler, picture->width, picture->height, AVPixelFormat(picture->format),
                                  target.width, target.height, targetFormat, SWS_BILINEAR, nullptr,
                                  nullptr, nullptr);
    if (!scaler) return false;
    // The scaler may write a little past the last pixel of a row, so it paints
    // into a padded frame of ours and only whole rows reach the caller's buffer.
    if (scaled->width != target.width || scaled->height != target.height || scaled->format != targetFormat) {
      av_frame_unref(scaled);
      scaled->width = target.width;
      scaled->height = target.height;
      scaled->format = targetFormat;
      if (av_frame_get_buffer(scaled, 0) < 0) {
        av_frame_unref(scaled);
        return false;
      }
    }
    const int rows = sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, scaled->data,
                               scaled->linesize);
    if (rows != target.height) return false;
    for (int y = 0; y < target.height; ++y) {
      std::memcpy(target.bits + int64_t(y) * target.stride, scaled->data[0] + int64_t(y) * scaled->linesize[0],
                  size_t(rowBytes));
    }
    return true;
  }
};

TFFDecoder::TFFDecoder() : m_impl(std::make_unique<Impl>()) {}

TFFDecoder::~TFFDecoder() = default;

bool TFFDecoder::open(const QString& inputName) {
  close();
  Impl& impl = *m_impl;
  impl.inputName = inputName;
  impl.error.clear();
  if (inputName.startsWith(kDvdPrefix)) return impl.fail(QStringLiteral("DVD input is not available"));

  const QFileInfo info(inputName);
  if (inputName.isEmpty() || !info.exists()) return impl.fail(QStringLiteral("File not found: %1").arg(inputName));
  if (info.isDir()) return impl.fail(QStringLiteral("'%1' is a folder, not a file").arg(inputName));
  // Pipes and devices could block the caller forever.
  if (!info.isFile()) return impl.fail(QStringLiteral("'%1' is not a regular file").arg(inputName));
  if (!info.isReadable()) return impl.fail(QStringLiteral("'%1' cannot be read").arg(inputName));
  if (info.size() == 0) return impl.fail(QStringLiteral("'%1' is empty").arg(inputName));
  // The "file:" protocol keeps names like "http:x.mp4" or "pipe:1" plain paths.
  const QByteArray url = QByteArrayLiteral("file:") + QFile::encodeName(inputName);
  impl.opener = [url](AVFormatContext** context) {
    return avformat_open_input(context, url.constData(), nullptr, nullptr);
  };
  return impl.openInput();
}

void TFFDecoder::close() {
  m_impl->release();
  m_impl->facts = MediaFacts{};
  m_impl->infoText.clear();
}

bool TFFDecoder::isOpen() const { return m_impl->format != nullptr; }

QString TFFDecoder::lastError() const { return m_impl->error; }

const MediaFacts& TFFDecoder::facts() const { return m_impl->facts; }

QString TFFDecoder::infoText() const { return m_impl->infoText; }

bool TFFDecoder::seek(int64_t positionMicros) { return m_impl->seekTo(positionMicros); }

bool TFFDecoder::decodeNextPicture() { return m_impl->decodeNext(); }

bool TFFDecoder::atEnd() const { return m_impl->ended; }

int64_t TFFDecoder::picturePositionMicros() const { return m_impl->pictureMicros; }

int TFFDecoder::pictureWidth() const { return m_impl->havePicture ? m_impl->picture->width : 0; }

int TFFDecoder::pictureHeight() const { return m_impl->havePicture ? m_impl->picture->height : 0; }

bool TFFDecoder::copyPicture(const BitmapView& target) const { return m_impl->copyInto(target); }

}  // namespace ferrowind
