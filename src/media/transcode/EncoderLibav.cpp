/*
 * Answers, from the FFmpeg libraries linked into this process, what has to be known before a
 * worker is started: whether an output's encoders, format and length are acceptable, what picture
 * a filter chain yields, and whether the encoder takes yuv420p. The chain and encoder answers
 * reach the planner as a pair of services, while the source's facts are converted into the
 * planner's own form. No picture is decoded, filtered or encoded here; filters are only configured
 * and encoders only looked up.
 */
#include "media/transcode/EncoderLibav.h"

#include "media/probe/AvErrorText.h"
#include "conversion/OutputWords.h"
#include "media/probe/TFFDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <memory>

namespace ferrowind {

namespace {

// Empty means accepted. No codec at all passes too, since the container's default then applies.
// The lookup is by encoder name, such as libx264.
QString refusedEncoder(const QString& codec) {
  if (codec.isEmpty() || codec == QLatin1String("copy")) return {};
  if (avcodec_find_encoder_by_name(codec.toUtf8().constData())) return {};
  return QStringLiteral("Unknown encoder '%1'.").arg(codec);
}

}  // namespace

// The first problem found is the one reported: main codecs, then the tracks' codecs, the format
// and last the length.
QString checkOutput(const TOutputOptions& output) {
  for (const QString& codec : {output.Video.codec, output.Audio.codec}) {
    const QString refused = refusedEncoder(codec);
    if (!refused.isEmpty()) return refused;
  }
  for (const OutputTrack& track : output.Tracks) {
    const QString refused = refusedEncoder(track.codec);
    if (!refused.isEmpty()) return refused;
  }
  const QString& format = output.Container.format;
  if (!format.isEmpty() && !av_guess_format(format.toUtf8().constData(), nullptr, nullptr)) {
    return QStringLiteral("Unknown output format '%1'.").arg(format);
  }
  // A joined output's inputs keep their own lengths.
  if (!output.Join && output.LengthMicros == int64_t{0}) {
    // LengthMicros is optional, and an unset one does not equal zero, so there is a value to
    // dereference here.
    return QStringLiteral("The output length is zero (-t %1): nothing would be converted.")
        .arg(secondsText(*output.LengthMicros));
  }
  return {};
}

// Links a buffer source, the chain and a buffersink, configures the graph and reads the result off
// the sink. Only size and rate are written to `out`, and only on success. A failed graph
// allocation returns false without an error text, so the caller needs a message of its own.
bool filterChainOutput(const QString& chain, const RawFrameFormat& in, RawFrameFormat* out, QString* errorText) {
  // Takes the pointer by value because avfilter_graph_free wants its address. The graph owns
  // source and sink, so they are freed with it.
  const auto freeGraph = [](AVFilterGraph* graph) { avfilter_graph_free(&graph); };
  std::unique_ptr<AVFilterGraph, decltype(freeGraph)> graph(avfilter_graph_alloc(), freeGraph);
  if (!graph) return false;
  const int rateNum = in.rateNum > 0 ? in.rateNum : 25;
  const int rateDen = in.rateDen > 0 ? in.rateDen : 1;
  // The time base is the inverse of the rate: 30000/1001 pictures a second gives
  // time_base=1001/30000 and frame_rate=30000/1001.
  const QByteArray sourceArgs = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:frame_rate=%5/%4:pixel_aspect=1/1")
                                    .arg(in.width).arg(in.height).arg(int(AV_PIX_FMT_YUV420P))
                                    .arg(rateDen).arg(rateNum).toUtf8();
  AVFilterContext* source = nullptr;
  AVFilterContext* sink = nullptr;
  int status = avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", sourceArgs.constData(),
                                            nullptr, graph.get());
  if (status >= 0) {
    status = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                          graph.get());
  }
  // Named from the existing graph's side: its open output is the source "in", which feeds the
  // chain, and its open input is the sink "out". The names are duplicated because
  // avfilter_inout_free frees them.
  AVFilterInOut* outputs = avfilter_inout_alloc();
  AVFilterInOut* inputs = avfilter_inout_alloc();
  if (status >= 0 && outputs && inputs) {
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    status = avfilter_graph_parse_ptr(graph.get(), chain.toUtf8().constData(), &inputs, &outputs, nullptr);
    // Sizes and rates are settled only by this step, so the sink must not be asked before it.
    if (status >= 0) status = avfilter_graph_config(graph.get(), nullptr);
  } else if (status >= 0) {
    status = AVERROR(ENOMEM);
  }
  // Reached on success and failure alike; parsing may have left either list null, which the call
  // accepts.
  avfilter_inout_free(&inputs);
  avfilter_inout_free(&outputs);
  if (status < 0) {
    if (errorText) *errorText = QStringLiteral("The video filters \"%1\" are refused: %2").arg(chain, avErrorText(status));
    return false;
  }
  out->width = av_buffersink_get_w(sink);
  out->height = av_buffersink_get_h(sink);
  const AVRational rate = av_buffersink_get_frame_rate(sink);
  // A chain that states no rate keeps the one given to the source.
  out->rateNum = rate.num > 0 ? rate.num : rateNum;
  out->rateDen = rate.num > 0 ? rate.den : rateDen;
  return true;
}

// False also when no encoder can be determined, in which case the planner gives the effect stage
// BGR output and does not force a pixel format.
bool encoderTakesYuv420p(const TOutputOptions& output) {
  const AVCodec* encoder = nullptr;
  const QString& named = output.Video.codec;
  if (named == QLatin1String("copy")) return false;
  if (!named.isEmpty()) {
    encoder = avcodec_find_encoder_by_name(named.toUtf8().constData());
  } else {
    const QByteArray shortName = output.Container.format.toUtf8();
    const QByteArray fileName = output.FileName.toUtf8();
    // A null short name leaves the file name to decide the format.
    const AVOutputFormat* format =
        av_guess_format(shortName.isEmpty() ? nullptr : shortName.constData(), fileName.constData(), nullptr);
    if (format) {
      const AVCodecID id = av_guess_codec(format, nullptr, fileName.constData(), nullptr, AVMEDIA_TYPE_VIDEO);
      if (id != AV_CODEC_ID_NONE) encoder = avcodec_find_encoder(id);
    }
  }
  if (!encoder) return false;
  // An encoder without a format list states no restriction, and is taken to accept yuv420p.
  if (!encoder->pix_fmts) return true;
  for (const AVPixelFormat* format = encoder->pix_fmts; *format != AV_PIX_FMT_NONE; ++format) {
    if (*format == AV_PIX_FMT_YUV420P) return true;
  }
  return false;
}

// The planner tests each service before calling it, so it can also run without them.
EncoderPlanServices libavPlanServices() { return EncoderPlanServices{&filterChainOutput, &encoderTakesYuv420p}; }

EncoderInputFacts encoderInputFacts(const SourceFacts& facts, const TInputOptions& input) {
  EncoderInputFacts result;
  // The size and rate are still copied for an input read for its sound alone; hasVideo is what
  // tells that its picture is left out.
  result.hasVideo = facts.hasVideo && !input.AudioOnly;
  result.hasAudio = facts.hasAudio;
  result.width = facts.width;
  result.height = facts.height;
  if (facts.frameRate > 0) {
    // The bound on numerator and denominator leaves room for the NTSC rates: 29.97002997 comes
    // back as 30000/1001. An unknown rate skips this and leaves the default fields.
    const AVRational rate = av_d2q(facts.frameRate, 1001000);
    result.rateNum = rate.num;
    result.rateDen = rate.den;
  }
  result.sampleRate = facts.sampleRate;
  result.channels = facts.channels;
  result.durationMicros = facts.durationMicros;
  result.startMicros = facts.startMicros;
  result.seekLandsAnywhere = facts.seekLandsAnywhere;
  return result;
}

}  // namespace ferrowind
