/*
 * Lists the pictures of a video from its packets alone, so that an encode can be cut at key
 * pictures. One scan reads a plain file and keeps the pictures of a span; the other reads a DVD
 * title through DvdIoSource and refuses it unless its clock runs evenly. Title pictures keep the
 * stream's own clock and byte positions until titleSourcePictures turns them into the same
 * SourcePicture records a file scan gives. Both scans gather packets in stream order and sort them
 * by time afterwards.
 */
#include "media/transcode/SourcePictureScan.h"

#include "media/probe/AvErrorText.h"
#include "media/probe/DvdIoSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QFile>

#include <algorithm>

namespace ferrowind {

std::optional<std::vector<SourcePicture>> scanSourcePictures(const QString& path, int64_t startMicros,
                                                             int64_t spanMicros, int64_t* endMicros,
                                                             QString* errorText) {
  AVFormatContext* format = nullptr;
  const QByteArray local = QFile::encodeName(path);
  int error = avformat_open_input(&format, local.constData(), nullptr, nullptr);
  if (error < 0) {
    if (errorText) *errorText = avErrorText(error);
    return std::nullopt;
  }
  // Closes the input on each return from here on. A failed open needs no closing, since
  // avformat_open_input frees the context itself.
  struct Closer {
    AVFormatContext** f;
    ~Closer() { avformat_close_input(f); }
  } closer{&format};
  error = avformat_find_stream_info(format, nullptr);
  // A failed stream search is passed on as a negative index, so one check covers both cases.
  const int video = error < 0 ? error : av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) {
    if (errorText) *errorText = QStringLiteral("The input has no picture.");
    return std::nullopt;
  }
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (static_cast<int>(i) != video) format->streams[i]->discard = AVDISCARD_ALL;
  const AVStream* stream = format->streams[video];
  // Stream clocks need not begin at 0: with a start time of 1400000, a packet at 1440000 becomes
  // 40000.
  const int64_t origin = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
  const int64_t spanEnd = spanMicros > 0 ? startMicros + spanMicros : INT64_MAX;
  // A picture without a packet duration lasts what the stream's rate says.
  const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  // A rate of 25/1 gives 40000. It stays 0 when the rate is unknown, and a packet without a
  // duration then adds nothing to the end.
  const int64_t pictureMicros = rate.num > 0 ? av_rescale(1000000, rate.den, rate.num) : 0;
  std::vector<SourcePicture> pictures;
  int64_t lastEnd = 0;
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == video && packet->pts != AV_NOPTS_VALUE) {
      const int64_t time = av_rescale_q(packet->pts, stream->time_base, AV_TIME_BASE_Q) - origin;
      const int64_t duration = av_rescale_q(packet->duration, stream->time_base, AV_TIME_BASE_Q);
      if (time >= startMicros && time < spanEnd) {
        pictures.push_back({time, (packet->flags & AV_PKT_FLAG_KEY) != 0, packet->size});
        // Packets come in decoding order, so the last one read need not be the last one shown; the
        // end is the greatest seen.
        lastEnd = std::max(lastEnd, time + (duration > 0 ? duration : pictureMicros));
      }
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  std::sort(pictures.begin(), pictures.end(),
            [](const SourcePicture& a, const SourcePicture& b) { return a.timeMicros < b.timeMicros; });
  // A picture that starts within the span may last beyond it, so the end is held to the span.
  if (endMicros) *endMicros = spanMicros > 0 ? std::min(spanEnd, lastEnd) : lastEnd;
  if (pictures.empty() && errorText) *errorText = QStringLiteral("The input has no picture in its span.");
  return pictures;
}

// Needs the pictures sorted and evenly spaced, as scanTitlePictures returns them, because the last
// one is given the length of the first gap. Pictures at 500000, 540000 and 580000 with a span of
// 70000 give times 0 and 40000; the end, 80000, is held to 70000.
std::vector<SourcePicture> titleSourcePictures(const std::vector<TitlePicture>& pictures, int64_t spanMicros,
                                               int64_t* endMicros) {
  std::vector<SourcePicture> result;
  if (endMicros) *endMicros = 0;
  if (pictures.empty()) return result;
  const int64_t origin = pictures.front().streamMicros;
  const int64_t gap = pictures.size() > 1 ? pictures[1].streamMicros - origin : 0;
  for (const TitlePicture& picture : pictures) {
    const int64_t time = picture.streamMicros - origin;
    // Stopping here leaves a prefix of the title's list, so an index means the same picture in
    // both lists.
    if (spanMicros > 0 && time >= spanMicros) break;
    result.push_back({time, picture.key, picture.bytes});
  }
  if (endMicros) {
    *endMicros = result.back().timeMicros + gap;
    if (spanMicros > 0) *endMicros = std::min(*endMicros, spanMicros);
  }
  return result;
}

std::optional<std::vector<TitlePicture>> scanTitlePictures(const DvdInput& title, bool* countStamped,
                                                           QString* errorText) {
  auto fail = [errorText](const QString& text) -> std::optional<std::vector<TitlePicture>> {
    if (errorText) *errorText = text;
    return std::nullopt;
  };
  QString reason;
  std::unique_ptr<DvdIoSource> source = DvdIoSource::open(title, &reason);
  if (!source) return fail(reason);
  AVFormatContext* format = avformat_alloc_context();
  if (!format) return fail(QStringLiteral("Out of memory."));
  format->pb = source->context();
  // Keeps avformat_close_input from closing an I/O context that belongs to `source`.
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  int error = avformat_open_input(&format, "", av_find_input_format("mpeg"), nullptr);
  if (error < 0) return fail(avErrorText(error));
  // Declared after `source` and so destroyed before it: the demuxer is closed while the context it
  // reads from still exists.
  struct Closer {
    AVFormatContext** f;
    ~Closer() { avformat_close_input(f); }
  } closer{&format};
  error = avformat_find_stream_info(format, nullptr);
  const int video = error < 0 ? error : av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) return fail(QStringLiteral("The title has no picture."));
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (static_cast<int>(i) != video) format->streams[i]->discard = AVDISCARD_ALL;
  const AVStream* stream = format->streams[video];
  std::vector<TitlePicture> pictures;
  bool timeless = false;
  int64_t untimed = 0;  // pictures whose packet brings no time of its own
  bool reordered = false;  // pictures come in another order than they are shown
  int64_t lastPts = AV_NOPTS_VALUE;
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == video) {
      // The bytes of a piece start where a key picture's packet does.
      const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
      // A piece is fed from its key picture's byte position and timed by the clock, so a key
      // picture lacking either makes the title uncuttable.
      if (key && (packet->pts == AV_NOPTS_VALUE || packet->pos < 0)) timeless = true;
      if (packet->pts == AV_NOPTS_VALUE) {
        ++untimed;
      } else {
        reordered = reordered || (lastPts != AV_NOPTS_VALUE && packet->pts < lastPts);
        lastPts = packet->pts;
        pictures.push_back(
            {av_rescale_q(packet->pts, stream->time_base, AV_TIME_BASE_Q), key, packet->size, packet->pos});
      }
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  if (pictures.size() < 2) return fail(QStringLiteral("The title has no pictures to cut."));
  if (timeless) return fail(QStringLiteral("A key picture of the title has no time or place."));
  // Untimed pictures are placed by their order, which only a stream shown
  // in the order it comes in tells.
  if (untimed > 0 && reordered) return fail(QStringLiteral("A reordered picture of the title has no time."));
  if (countStamped) *countStamped = untimed > 0;
  std::sort(pictures.begin(), pictures.end(),
            [](const TitlePicture& a, const TitlePicture& b) { return a.streamMicros < b.streamMicros; });
  if (!pictures.front().key) return fail(QStringLiteral("The title does not start on a key picture."));
  // The smallest distance between neighbours is taken as the length of one picture. After the sort
  // it cannot be negative, and 0 means two equal times.
  int64_t gap = INT64_MAX;
  for (size_t k = 1; k < pictures.size(); ++k)
    gap = std::min(gap, pictures[k].streamMicros - pictures[k - 1].streamMicros);
  if (gap <= 0) return fail(QStringLiteral("Two pictures of the title share a time."));
  // A packet without a time holds the picture of the gap it leaves in the
  // even run of the others (a picture of 1/60 s rounding aside).
  std::vector<TitlePicture> even;
  even.reserve(pictures.size() + size_t(untimed));
  even.push_back(pictures.front());
  for (size_t k = 1; k < pictures.size(); ++k) {
    const int64_t step = pictures[k].streamMicros - pictures[k - 1].streamMicros;
    // Rounds to the nearest whole number of pictures. With a gap of 33366, a step of 100100 gives
    // 3, which leaves room for two untimed pictures at 33366 and 66733 after the earlier one. With
    // no untimed pictures left, only a step of 1 passes.
    const int64_t steps = (step + gap / 2) / gap;
    if (std::llabs(step - steps * gap) > 1000 * steps || steps - 1 > untimed)
      return fail(QStringLiteral("The title's clock is not even at %1 s.")
                      .arg(double(pictures[k].streamMicros - pictures.front().streamMicros) / 1e6));
    for (int64_t m = 1; m < steps; ++m)
      even.push_back({pictures[k - 1].streamMicros + step * m / steps, false, 0, -1});
    untimed -= steps - 1;
    even.push_back(pictures[k]);
  }
  // Untimed pictures that fill no gap between timed ones follow the last one, a gap apart.
  for (; untimed > 0; --untimed) even.push_back({even.back().streamMicros + gap, false, 0, -1});
  return even;
}

}  // namespace ferrowind
