/*
 * Reads and writes still pictures with libav's codecs. Reading opens the file as if it were a
 * video and copies its first decoded picture. Writing picks the encoder from the name, encodes the
 * whole picture in memory and only then touches the disk. Failures return false with a reason, and
 * a failed read leaves the caller's picture unchanged.
 */
#include "media/probe/PictureFile.h"

#include "media/probe/AvErrorText.h"
#include "media/probe/TFFDecoder.h"

#include <QFileInfo>
#include <QSaveFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <memory>

namespace ferrowind {

namespace {

// libav's free functions take the address of a pointer and clear it; here that is the deleter's
// own copy.
struct CodecDeleter {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// Only the part after the last dot counts, so "a.bmp.PNG" is a PNG.
AVCodecID codecForName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("bmp")) return AV_CODEC_ID_BMP;
  if (suffix == QLatin1String("png")) return AV_CODEC_ID_PNG;
  return AV_CODEC_ID_NONE;
}

// One encoded picture: the BMP and PNG encoders each make a whole file of it.
bool encodePicture(AVCodecID codecId, const Frame24& picture, QByteArray* bytes, QString* errorText) {
  const AVCodec* codec = avcodec_find_encoder(codecId);
  // Without an encoder the context stays null and the check below reports it.
  std::unique_ptr<AVCodecContext, CodecDeleter> context(codec ? avcodec_alloc_context3(codec) : nullptr);
  std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
  if (!context || !frame || !packet) {
    *errorText = QStringLiteral("No picture encoder is available.");
    return false;
  }
  // BMP stores BGR as it is; PNG wants RGB.
  const bool swapToRgb = codecId == AV_CODEC_ID_PNG;
  context->width = picture.width();
  context->height = picture.height();
  context->pix_fmt = swapToRgb ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_BGR24;
  // The encoder does not open without a time base, though a single picture has no timing.
  context->time_base = AVRational{1, 25};
  int status = avcodec_open2(context.get(), codec, nullptr);
  if (status >= 0) {
    frame->width = picture.width();
    frame->height = picture.height();
    frame->format = context->pix_fmt;
    // Allocates from the size and format set just above, so those must come first.
    status = av_frame_get_buffer(frame.get(), 0);
  }
  if (status >= 0) {
    for (int y = 0; y < picture.height(); ++y) {
      const uint8_t* from = picture.row(y);
      // Rows of the frame may be padded, so each starts at a multiple of linesize, not of width *
      // 3.
      uint8_t* to = frame->data[0] + size_t(y) * size_t(frame->linesize[0]);
      for (int x = 0; x < picture.width(); ++x, from += 3, to += 3) {
        to[0] = swapToRgb ? from[2] : from[0];
        to[1] = from[1];
        to[2] = swapToRgb ? from[0] : from[2];
      }
    }
    status = avcodec_send_frame(context.get(), frame.get());
  }
  // A null frame marks the end of input, so an encoder that holds pictures back must now deliver
  // its packet.
  if (status >= 0) status = avcodec_send_frame(context.get(), nullptr);
  if (status >= 0) status = avcodec_receive_packet(context.get(), packet.get());
  if (status < 0) {
    *errorText = QStringLiteral("The picture cannot be encoded: %1").arg(avErrorText(status));
    return false;
  }
  *bytes = QByteArray(reinterpret_cast<const char*>(packet->data), packet->size);
  return true;
}

}  // namespace

bool readPictureFile(const QString& path, Frame24* picture, QString* errorText) {
  TFFDecoder decoder;
  if (!decoder.open(path)) {
    *errorText = decoder.lastError();
    return false;
  }
  if (!decoder.decodeNextPicture()) {
    *errorText = QStringLiteral("'%1' holds no picture that can be decoded").arg(path);
    return false;
  }
  // The size is known only after a picture has been decoded.
  Frame24 read(decoder.pictureWidth(), decoder.pictureHeight());
  if (read.isEmpty() || !decoder.copyPicture(read.view())) {
    *errorText = QStringLiteral("The picture of '%1' cannot be converted").arg(path);
    return false;
  }
  *picture = std::move(read);
  return true;
}

bool isWritablePictureName(const QString& path) { return codecForName(path) != AV_CODEC_ID_NONE; }

bool writePictureFile(const QString& path, const Frame24& picture, QString* errorText) {
  const AVCodecID codec = codecForName(path);
  if (codec == AV_CODEC_ID_NONE) {
    *errorText = QStringLiteral("Only .bmp and .png pictures can be written: \"%1\"").arg(path);
    return false;
  }
  if (picture.isEmpty()) {
    *errorText = QStringLiteral("There is no picture to write.");
    return false;
  }
  QByteArray bytes;
  // Encoding comes before the file is opened, so a failure here leaves the disk alone.
  if (!encodePicture(codec, picture, &bytes, errorText)) return false;
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and commit() puts it in place; a short write returns
  // before that and the old file stays.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    *errorText = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

}  // namespace ferrowind
