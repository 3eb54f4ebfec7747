#include "media/transcode/FfmpegEncoderLookup.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace ferrowind {

QString FfmpegEncoderLookup::defaultEncoder(const QString& fileName, StreamKind kind) const {
  const QByteArray name = fileName.toUtf8();
  const AVOutputFormat* format = av_guess_format(nullptr, name.constData(), nullptr);
  if (!format) return QString();
  const AVMediaType type = kind == StreamKind::Video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
  const AVCodecID codec = av_guess_codec(format, nullptr, name.constData(), nullptr, type);
  if (codec == AV_CODEC_ID_NONE) return QString();
  const AVCodec* encoder = avcodec_find_encoder(codec);
  return encoder ? QString::fromLatin1(encoder->name) : QString();
}

bool FfmpegEncoderLookup::hasEncoder(const QString& name) const {
  return avcodec_find_encoder_by_name(name.toLatin1().constData()) != nullptr;
}

}  // namespace ferrowind
