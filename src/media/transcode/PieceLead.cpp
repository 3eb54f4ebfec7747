/*
 * Remuxes a file with a single video stream through libavformat, packet by packet and without
 * decoding, leaving out the packets before an in point. Each way out passes through one lambda
 * that reports the error and frees both contexts.
 */
#include "media/transcode/PieceLead.h"

#include "media/probe/AvErrorText.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QFile>

namespace ferrowind {

bool dropLeadPictures(const QString& from, const QString& to, int64_t inpointMicros, QString* errorText) {
  AVFormatContext* in = nullptr;
  AVFormatContext* out = nullptr;
  AVPacket* packet = av_packet_alloc();
  int error = avformat_open_input(&in, QFile::encodeName(from).constData(), nullptr, nullptr);
  // Reads `error` when called, so a failing step stores its code there first. The output's I/O
  // context is closed before the format context that points to it is freed.
  auto finish = [&](bool ok) {
    if (!ok && errorText) *errorText = QStringLiteral("Cannot copy \"%1\": %2").arg(from, avErrorText(error));
    av_packet_free(&packet);
    if (out) {
      if (out->pb) avio_closep(&out->pb);
      avformat_free_context(out);
    }
    avformat_close_input(&in);
    return ok;
  };
  if (error < 0 || (error = avformat_find_stream_info(in, nullptr)) < 0) return finish(false);
  if (in->nb_streams != 1 || in->streams[0]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) {
    error = AVERROR_INVALIDDATA;
    return finish(false);
  }
  const QByteArray target = QFile::encodeName(to);
  if ((error = avformat_alloc_output_context2(&out, nullptr, nullptr, target.constData())) < 0) return finish(false);
  AVStream* source = in->streams[0];
  AVStream* copy = avformat_new_stream(out, nullptr);
  if (!copy || (error = avcodec_parameters_copy(copy->codecpar, source->codecpar)) < 0) return finish(false);
  // A zero tag lets the output muxer choose its own instead of taking over the source container's.
  copy->codecpar->codec_tag = 0;
  copy->time_base = source->time_base;
  copy->avg_frame_rate = source->avg_frame_rate;
  copy->r_frame_rate = source->r_frame_rate;
  if ((error = avio_open(&out->pb, target.constData(), AVIO_FLAG_WRITE)) < 0) return finish(false);
  if ((error = avformat_write_header(out, nullptr)) < 0) return finish(false);
  // The in point counts from the stream's first timestamp. With a 1/1000 time base, a start of 20
  // and 500000 microseconds it is 520: a packet at 519 goes, one at 520 is written at 0.
  const int64_t origin = source->start_time != AV_NOPTS_VALUE ? source->start_time : 0;
  const int64_t inpoint = origin + av_rescale_q(inpointMicros, AV_TIME_BASE_Q, source->time_base);
  while ((error = av_read_frame(in, packet)) >= 0) {
    if (packet->pts == AV_NOPTS_VALUE || packet->pts < inpoint) {
      av_packet_unref(packet);
      continue;
    }
    packet->pts -= inpoint;
    if (packet->dts != AV_NOPTS_VALUE) packet->dts -= inpoint;
    packet->stream_index = 0;
    // Writing the header may have changed the output stream's time base, so the packet is
    // converted only now.
    av_packet_rescale_ts(packet, source->time_base, copy->time_base);
    packet->pos = -1;
    if ((error = av_interleaved_write_frame(out, packet)) < 0) return finish(false);
  }
  // The loop ends on any read error; only the end of the file counts as a complete copy.
  if (error != AVERROR_EOF) return finish(false);
  if ((error = av_write_trailer(out)) < 0) return finish(false);
  return finish(true);
}

}  // namespace ferrowind
