/*
 * Turns an opened libavformat input, with its streams identified, into a MediaFacts record and an
 * information text. readMediaFacts picks the default video and audio streams first, since the
 * later facts depend on that choice, and works out the length last from what it has gathered. When
 * that length comes out as 0, scanDurationMicros can measure a short input by reading its packets
 * through a second demuxer. infoTextOf combines the record with a fresh summary of each stream.
 * The rate and rotation helpers serve both paths, so the record and the text agree.
 */
#include "media/probe/MediaFactsReader.h"

#include "media/probe/TrackListReader.h"
#include "mediatext/MediaInfoText.h"

#include <algorithm>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/display.h>
#include <libavutil/mathematics.h>
#include <libavutil/pixdesc.h>
}

namespace ferrowind {
namespace {

// When neither the container nor a stream states a length, the input is read
// to its end to measure it, but only when the end is this close.
constexpr int64_t kDurationScanLimitBytes = 64LL * 1024 * 1024;

// An unset rational such as 0/1 or 0/0 becomes 0, which callers read as unknown; the test on den
// also keeps a division by zero out of av_q2d.
double rationalValue(AVRational value) {
  return value.num > 0 && value.den > 0 ? av_q2d(value) : 0.0;
}

// The stream's own rate, which its timestamps are counted in, while it lies
// near the average: small gaps and overlaps (joins, captures) pull the average
// off the real rate. A rate far from the average (a variable-rate phone clip's
// time base, a field rate) leaves the average.
double streamFrameRate(const AVStream* stream) {
  const double average = rationalValue(stream->avg_frame_rate);
  const double real = rationalValue(stream->r_frame_rate);
  if (average <= 0) return real;
  // The tolerance is 1% of the average: 29.97 against an average of 29.90 differs by 0.07, within
  // 0.299, so 29.97 is taken. 50 against an average of 25 is far outside 0.25, so 25 stays.
  return real > 0 && std::abs(real - average) <= 0.01 * average ? real : average;
}

bool turnedSideways(int rotationDegrees) { return rotationDegrees == 90 || rotationDegrees == 270; }

int pictureBitDepth(const AVCodecParameters* parameters) {
  // For video, `format` holds a pixel format number; an unknown one (-1) has no descriptor and
  // gives depth 0. The first component stands for all of them.
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(AVPixelFormat(parameters->format));
  return descriptor && descriptor->nb_components > 0 ? descriptor->comp[0].depth : 0;
}

QString statedTransfer(const AVCodecParameters* parameters) {
  // libav has printable names for these two values as well, so without this test an unstated
  // transfer would look like a stated one.
  if (parameters->color_trc == AVCOL_TRC_UNSPECIFIED || parameters->color_trc == AVCOL_TRC_RESERVED0) return {};
  const char* name = av_color_transfer_name(parameters->color_trc);
  return name ? QString::fromLatin1(name) : QString();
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

// The container's length, else the longest stream's, else the frame count
// the container states times the frame duration.
int64_t statedDurationMicros(const AVFormatContext* format, const MediaFacts& facts) {
  // The container's duration is already in microseconds (AV_TIME_BASE), unlike a stream's, which
  // counts in its own time base: 900000 at 1/90000 is rescaled to 10000000.
  if (format->duration != AV_NOPTS_VALUE && format->duration > 0) return format->duration;
  int64_t longest = 0;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVStream* stream = format->streams[i];
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0) continue;
    longest = std::max(longest, av_rescale_q(stream->duration, stream->time_base, kMicrosBase));
  }
  if (longest > 0) return longest;
  if (facts.videoFrameCount > 0 && facts.frameRate > 0) {
    // 250 frames at 25 fps give 10000000; adding 0.5 rounds to the nearest microsecond.
    return int64_t(double(facts.videoFrameCount) * 1e6 / facts.frameRate + 0.5);
  }
  return 0;
}

}  // namespace

QString codecName(const AVCodecParameters* parameters) {
  return QString::fromUtf8(avcodec_get_name(parameters->codec_id)).toLower();
}

MediaFacts readMediaFacts(AVFormatContext* format) {
  MediaFacts facts;
  facts.formatName = QString::fromUtf8(format->iformat->name);
  // Demuxers that do their own I/O have no `pb`, and avio_size returns a negative error when the
  // size cannot be told; both leave -1.
  if (format->pb) {
    const int64_t size = avio_size(format->pb);
    facts.fileSizeBytes = size >= 0 ? size : -1;
  }
  facts.bitRate = std::max<int64_t>(format->bit_rate, 0);
  if (format->start_time != AV_NOPTS_VALUE) facts.startMicros = format->start_time;

  const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  // Passing the video stream as the related one prefers sound from the same program. A failed
  // search returns a negative error code, which is stored as plain -1.
  const int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, video >= 0 ? video : -1, nullptr, 0);
  facts.videoStreamIndex = video >= 0 ? video : -1;
  facts.audioStreamIndex = audio >= 0 ? audio : -1;

  if (facts.videoStreamIndex >= 0) {
    const AVStream* stream = format->streams[facts.videoStreamIndex];
    facts.videoCodec = codecName(stream->codecpar);
    facts.rotationDegrees = streamRotationDegrees(stream);
    facts.width = std::max(stream->codecpar->width, 0);
    facts.height = std::max(stream->codecpar->height, 0);
    if (turnedSideways(facts.rotationDegrees)) std::swap(facts.width, facts.height);
    facts.bitDepth = pictureBitDepth(stream->codecpar);
    facts.colorTransfer = statedTransfer(stream->codecpar);
    facts.frameRate = streamFrameRate(stream);
    facts.videoBitRate = std::max<int64_t>(stream->codecpar->bit_rate, 0);
    facts.videoFrameCount = std::max<int64_t>(stream->nb_frames, 0);
    facts.keyPicturesIndexed = avformat_index_get_entries_count(stream) > 0;
  }
  if (facts.audioStreamIndex >= 0) useAudioStream(format, facts.audioStreamIndex, facts);
  if (format->nb_streams > 0) facts.displayAspect = streamDisplayAspect(format, 0);
  // Must follow the video block: its last resort divides videoFrameCount by frameRate.
  facts.durationMicros = statedDurationMicros(format, facts);
  facts.tracks = readSourceTracks(format);
  return facts;
}

double streamDisplayAspect(AVFormatContext* format, int streamIndex) {
  AVStream* stream = format->streams[streamIndex];
  if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) return 0;
  const int width = stream->codecpar->width;
  const int height = stream->codecpar->height;
  if (width <= 0 || height <= 0) return 0;
  const AVRational sar = av_guess_sample_aspect_ratio(format, stream, nullptr);
  // An unstated pixel shape counts as square. With 64:45 pixels, 720x576 gives 1.778, and a
  // sideways turn inverts that to 0.5625.
  const double pixelAspect = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0;
  const double storedAspect = pixelAspect * width / height;
  return turnedSideways(streamRotationDegrees(stream)) ? 1.0 / storedAspect : storedAspect;
}

int streamRotationDegrees(const AVStream* stream) {
  size_t size = 0;
  const uint8_t* data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  // A display matrix is nine 32-bit integers; anything shorter must not be read as one.
  if (!data || size < 9 * sizeof(int32_t)) return 0;
  const double counterclockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(data));
  if (std::isnan(counterclockwise)) return 0;
  // Read as the ffmpeg tool reads it when it turns the picture upright, so
  // that the sizes we expect are the sizes its workers deliver.
  double clockwise = -std::round(counterclockwise);
  // Brings the angle into one turn: 90 counterclockwise is -90 here, the floor gives -1, and the
  // result is 270. The small 0.9 term makes values just under 360 wrap to about 0.
  clockwise -= 360 * std::floor(clockwise / 360 + 0.9 / 360);
  for (const int turn : {90, 180, 270}) {
    // The angle is already whole, so 89.6 has become 90 and matches, while 89 is a full degree off
    // and counts as 0.
    if (std::fabs(clockwise - turn) < 1.0) return turn;
  }
  return 0;
}

// Overwrites every audio fact, so it can also switch an already filled record to another stream.
// The index must be a valid one; it is not checked.
void useAudioStream(const AVFormatContext* format, int streamIndex, MediaFacts& facts) {
  const AVCodecParameters* parameters = format->streams[streamIndex]->codecpar;
  facts.audioStreamIndex = streamIndex;
  facts.audioCodec = codecName(parameters);
  facts.sampleRate = std::max(parameters->sample_rate, 0);
  facts.channels = std::max(parameters->ch_layout.nb_channels, 0);
  facts.audioBitRate = std::max<int64_t>(parameters->bit_rate, 0);
}

int64_t scanDurationMicros(Demuxer& demuxer, const MediaFacts& facts) {
  const FormatContextPtr scan = demuxer.openPacketReader();
  if (!scan) return 0;
  AVPacket* packet = av_packet_alloc();
  const int64_t frameMicros = facts.frameRate > 0 ? int64_t(1e6 / facts.frameRate + 0.5) : 0;
  // These extremes mean that no timestamp has been seen yet; the first one replaces both.
  int64_t firstMicros = INT64_MAX;
  int64_t endMicros = INT64_MIN;
  int64_t videoPackets = 0;
  bool reachedEnd = false;
  int failures = 0;
  while (packet) {
    const int status = av_read_frame(scan.get(), packet);
    // Some inputs end with a read error instead of AVERROR_EOF, so an error with the I/O at its
    // end also counts as the end.
    if (status == AVERROR_EOF || (status < 0 && scan->pb && avio_feof(scan->pb))) {
      reachedEnd = true;
      break;
    }
    if (status < 0) {
      // AVERROR_EXIT means the interrupt callback stopped the read, so trying again is pointless.
      // Other errors are retried until the 65th in a row.
      if (status == AVERROR_EXIT || ++failures > kMaxConsecutiveReadErrors) break;
      continue;
    }
    failures = 0;
    const AVStream* stream = scan->streams[packet->stream_index];
    const bool isVideo = packet->stream_index == facts.videoStreamIndex;
    if (isVideo) ++videoPackets;
    const int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (ts != AV_NOPTS_VALUE) {
      const int64_t startMicros = av_rescale_q(ts, stream->time_base, kMicrosBase);
      int64_t lengthMicros =
          packet->duration > 0 ? av_rescale_q(packet->duration, stream->time_base, kMicrosBase) : 0;
      if (lengthMicros == 0 && isVideo) lengthMicros = frameMicros;
      // Packets arrive in decoding order and interleaved across streams, so neither the first nor
      // the last one read need bound the span.
      firstMicros = std::min(firstMicros, startMicros);
      endMicros = std::max(endMicros, startMicros + lengthMicros);
    }
    av_packet_unref(packet);
    // Tests the position reached, so it also works when the size is unknown. Leaving here keeps
    // reachedEnd false.
    if (scan->pb && avio_tell(scan->pb) > kDurationScanLimitBytes) break;
  }
  av_packet_free(&packet);
  // A partial read would understate the length, so it reports unknown instead.
  if (!reachedEnd) return 0;
  if (endMicros > firstMicros && firstMicros != INT64_MAX) return endMicros - firstMicros;
  // Without usable timestamps the video packets are counted: one at 25 fps gives 40000.
  return videoPackets * frameMicros;
}

QString infoTextOf(const AVFormatContext* format, const MediaFacts& facts, const QString& inputName) {
  InfoTextInput input;
  input.formatName = facts.formatName;
  input.inputName = inputName;
  input.durationMicros = facts.durationMicros;
  // Taken from the container because facts.startMicros is 0 both for a start at zero and for an
  // unstated one.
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
    if (turnedSideways(streamRotationDegrees(stream))) std::swap(summary.width, summary.height);
    summary.frameRate = streamFrameRate(stream);
    summary.sampleRate = stream->codecpar->sample_rate;
    summary.channels = stream->codecpar->ch_layout.nb_channels;
    input.streams.push_back(summary);
  }
  return composeInfoText(input);
}

}  // namespace ferrowind
