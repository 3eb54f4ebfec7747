/*
 * Adapts a DVD title stream to libavformat's read and seek callbacks. The object owns both the
 * stream and the I/O context, whose callbacks point back at it, so it must outlive any use of that
 * context.
 */
#include "media/probe/DvdIoSource.h"

#include "dvdtitles/DvdInputText.h"
#include "media/dvd/DvdTitleStream.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace ferrowind {
namespace {

constexpr int kIoBufferBytes = 64 * kDvdBlockBytes;

}  // namespace

DvdIoSource::DvdIoSource(std::unique_ptr<DvdTitleStream> stream) : m_stream(std::move(stream)) {
  // libavformat may free or replace this buffer, so it must come from av_malloc.
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
  if (!buffer) return;
  m_context = avio_alloc_context(buffer, kIoBufferBytes, 0, this, &DvdIoSource::readPacket, nullptr,
                                 &DvdIoSource::seek);
  if (!m_context) av_free(buffer);
}

DvdIoSource::~DvdIoSource() {
  if (m_context) {
    // Freed through the context, as the buffer may no longer be the one allocated in the
    // constructor.
    av_freep(&m_context->buffer);
    avio_context_free(&m_context);
  }
}

std::unique_ptr<DvdIoSource> DvdIoSource::open(const DvdInput& input, QString* reason) {
  std::unique_ptr<DvdTitleStream> stream = DvdTitleStream::open(input, reason);
  if (!stream) return nullptr;
  auto source = std::make_unique<DvdIoSource>(std::move(stream));
  if (!source->context()) {
    if (reason) *reason = QStringLiteral("Out of memory");
    return nullptr;
  }
  return source;
}

int DvdIoSource::readPacket(void* opaque, uint8_t* data, int size) {
  auto* self = static_cast<DvdIoSource*>(opaque);
  const int64_t got = self->m_stream->read(data, size);
  // A read callback must not return 0 at the end, so AVERROR_EOF is given instead.
  return got > 0 ? int(got) : AVERROR_EOF;
}

int64_t DvdIoSource::seek(void* opaque, int64_t offset, int whence) {
  DvdTitleStream& stream = *static_cast<DvdIoSource*>(opaque)->m_stream;
  // A size query reports the length without moving the stream.
  if (whence & AVSEEK_SIZE) return stream.size();
  int64_t target = offset;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: break;
    // From position 4096, an offset of -2048 gives target 2048.
    case SEEK_CUR: target += stream.position(); break;
    case SEEK_END: target += stream.size(); break;
    default: return AVERROR(EINVAL);
  }
  if (!stream.seek(target)) return AVERROR(EINVAL);
  return target;
}

}  // namespace ferrowind
