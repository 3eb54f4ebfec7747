/*
 * Answers questions about encoders from the linked FFmpeg libraries, keeping no state between
 * calls. A file name leads to an output format and its usual codec, and an encoder name to a
 * registered encoder. The picture size step is derived from the format that eightBitPictureFormat
 * picks. Unknown names give an empty string, false or a step of 1 by 1.
 */
#include "media/transcode/FfmpegEncoderLookup.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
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

QString FfmpegEncoderLookup::eightBitPictureFormat(const QString& encoder) const {
  const AVCodec* codec = avcodec_find_encoder_by_name(encoder.toLatin1().constData());
  if (!codec || codec->type != AVMEDIA_TYPE_VIDEO) return {};
  // A null list means the encoder states no restriction, so the common format is assumed.
  if (!codec->pix_fmts) return QStringLiteral("yuv420p");
  const AVPixelFormat* formats = codec->pix_fmts;
  const auto eightBit = [](const AVPixFmtDescriptor* d) {
    return d && d->nb_components > 0 && d->comp[0].depth == 8 && !(d->flags & AV_PIX_FMT_FLAG_PAL);
  };
  for (const AVPixelFormat* f = formats; *f != AV_PIX_FMT_NONE; ++f) {
    if (*f == AV_PIX_FMT_YUV420P) return QStringLiteral("yuv420p");
  }
  // The second choice also halves colour both ways: an encoder listing nv12 but not yuv420p gets
  // nv12. The last loop takes any 8-bit format without a palette, RGB included.
  for (const AVPixelFormat* f = formats; *f != AV_PIX_FMT_NONE; ++f) {
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(*f);
    if (eightBit(d) && !(d->flags & AV_PIX_FMT_FLAG_RGB) && d->log2_chroma_w == 1 && d->log2_chroma_h == 1) {
      return QString::fromLatin1(d->name);
    }
  }
  for (const AVPixelFormat* f = formats; *f != AV_PIX_FMT_NONE; ++f) {
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(*f);
    if (eightBit(d)) return QString::fromLatin1(d->name);
  }
  return {};
}

FrameSize FfmpegEncoderLookup::pictureSizeStep(const QString& encoder) const {
  const QString format = eightBitPictureFormat(encoder);
  if (format.isEmpty()) return {1, 1};
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(av_get_pix_fmt(format.toLatin1().constData()));
  if (!d) return {1, 1};
  // yuv420p has shifts 1 and 1, giving steps of 2 by 2; yuv422p has 1 and 0, giving 2 by 1.
  return {1 << d->log2_chroma_w, 1 << d->log2_chroma_h};
}

}  // namespace ferrowind
