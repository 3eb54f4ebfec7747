#include "media/transcode/SourcePictureScan.h"

#include "media/probe/AvErrorText.h"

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
  struct Closer {
    AVFormatContext** f;
    ~Closer() { avformat_close_input(f); }
  } closer{&format};
  error = avformat_find_stream_info(format, nullptr);
  const int video = error < 0 ? error : av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) {
    if (errorText) *errorText = QStringLiteral("The input has no picture.");
    return std::nullopt;
  }
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (static_cast<int>(i) != video) format->streams[i]->discard = AVDISCARD_ALL;
  const AVStream* stream = format->streams[video];
  const int64_t origin = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
  const int64_t spanEnd = spanMicros > 0 ? startMicros + spanMicros : INT64_MAX;
  // A picture without a packet duration lasts what the stream's rate says.
  const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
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
        lastEnd = std::max(lastEnd, time + (duration > 0 ? duration : pictureMicros));
      }
    }
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  std::sort(pictures.begin(), pictures.end(),
            [](const SourcePicture& a, const SourcePicture& b) { return a.timeMicros < b.timeMicros; });
  if (endMicros) *endMicros = spanMicros > 0 ? std::min(spanEnd, lastEnd) : lastEnd;
  if (pictures.empty() && errorText) *errorText = QStringLiteral("The input has no picture in its span.");
  return pictures;
}

}  // namespace ferrowind
