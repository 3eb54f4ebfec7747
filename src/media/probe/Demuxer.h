#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

namespace ferrowind {

// libav timestamps rescaled to microseconds.
inline constexpr AVRational kMicrosBase{1, 1000000};
// A demuxer that keeps failing without reaching the end is given up on.
inline constexpr int kMaxConsecutiveReadErrors = 64;

struct FormatContextCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;

// The demuxer of one input, opened within bounds that keep a hostile or
// broken input from stalling the caller: how much is read to identify the
// streams, and how long one call (from startCall on) may take.
class Demuxer {
 public:
  // Opens the input on a prepared context (allocated, bounds and interrupt
  // set); returns a libav status and frees the context on failure.
  using OpenFunction = std::function<int(AVFormatContext** context)>;

  Demuxer() = default;
  Demuxer(const Demuxer&) = delete;
  Demuxer& operator=(const Demuxer&) = delete;

  // Names the input and how to reach it; closes what was open.
  void setInput(const QString& inputName, OpenFunction open);
  const QString& inputName() const { return m_inputName; }

  // Starts the time limit of one call.
  void startCall();

  // Opens the input (again, when it was open) with its streams identified.
  // False with *error when it does not open.
  bool open(QString* error);
  void close() { m_context.reset(); }
  AVFormatContext* context() const { return m_context.get(); }

  // A second demuxer on the input, under the same time limit, that reads
  // packets without identifying the streams first. Null when it does not open.
  FormatContextPtr openPacketReader();

 private:
  FormatContextPtr openContext(bool identifyStreams, QString* error);
  static int interruptCallback(void* opaque);

  QString m_inputName;
  OpenFunction m_open;
  FormatContextPtr m_context;
  std::chrono::steady_clock::time_point m_deadline;
};

}  // namespace ferrowind
