/*
 * Opens an input through a caller-supplied function, on a context whose probing and running time
 * are bounded. Both open and openPacketReader go through openContext; startCall must come before
 * them, since the interrupt callback compares the clock with its deadline.
 */
#include "media/probe/Demuxer.h"

#include "media/probe/AvErrorText.h"

namespace ferrowind {
namespace {

constexpr int64_t kProbeSizeBytes = 10 * 1000 * 1000;
constexpr int64_t kAnalyzeDurationMicros = 10 * 1000 * 1000;
constexpr auto kCallTimeLimit = std::chrono::seconds(30);

}  // namespace

void Demuxer::setInput(const QString& inputName, OpenFunction open) {
  close();
  m_inputName = inputName;
  m_open = std::move(open);
}

void Demuxer::startCall() { m_deadline = std::chrono::steady_clock::now() + kCallTimeLimit; }

// libavformat polls this during blocking work, and 1 makes it give up.
int Demuxer::interruptCallback(void* opaque) {
  const auto* self = static_cast<const Demuxer*>(opaque);
  return std::chrono::steady_clock::now() > self->m_deadline ? 1 : 0;
}

bool Demuxer::open(QString* error) {
  close();
  m_context = openContext(true, error);
  return m_context != nullptr;
}

// The caller owns the result, but its interrupt callback points at this Demuxer, which must
// outlive it.
FormatContextPtr Demuxer::openPacketReader() {
  QString ignored;
  return openContext(false, &ignored);
}

FormatContextPtr Demuxer::openContext(bool identifyStreams, QString* error) {
  AVFormatContext* context = avformat_alloc_context();
  if (!context) {
    *error = QStringLiteral("Out of memory");
    return nullptr;
  }
  context->interrupt_callback.callback = &Demuxer::interruptCallback;
  context->interrupt_callback.opaque = this;
  context->probesize = kProbeSizeBytes;
  context->max_analyze_duration = kAnalyzeDurationMicros;
  // The context stays a raw pointer here because m_open frees it on failure; an owner any earlier
  // would free it twice.
  int status = m_open(&context);
  if (status < 0) {
    *error = QStringLiteral("Cannot open '%1': %2").arg(m_inputName, avErrorText(status));
    return nullptr;
  }
  FormatContextPtr opened(context);
  if (identifyStreams) {
    status = avformat_find_stream_info(opened.get(), nullptr);
    if (status < 0) {
      *error = QStringLiteral("Cannot read the streams of '%1': %2").arg(m_inputName, avErrorText(status));
      return nullptr;
    }
  }
  return opened;
}

}  // namespace ferrowind
