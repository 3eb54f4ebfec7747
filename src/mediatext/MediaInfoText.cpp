/*
 * Renders a probed input as text lines, with N/A standing in for values that are not known.
 * composeInfoText writes the header, duration and size lines, then appends one line per stream in
 * vector order, so a stream's printed number is its index there. The small formatters share no
 * state and each decides for its own value what counts as unknown.
 */
#include "mediatext/MediaInfoText.h"

#include "common/NumberText.h"

#include <cstdio>

namespace ferrowind {
namespace {

const QString kNotAvailable = QStringLiteral("N/A");

QString knownOr(const QString& text) { return text.isEmpty() ? kNotAvailable : text; }

QString streamKindName(StreamSummary::Kind kind) {
  switch (kind) {
    case StreamSummary::Kind::Video: return QStringLiteral("Video");
    case StreamSummary::Kind::Audio: return QStringLiteral("Audio");
    case StreamSummary::Kind::Subtitle: return QStringLiteral("Subtitle");
    case StreamSummary::Kind::Attachment: return QStringLiteral("Attachment");
    // Leaves the switch for the shared return, which also catches a value outside the enum.
    case StreamSummary::Kind::Data: break;
  }
  return QStringLiteral("Data");
}

QString streamLine(int index, const StreamSummary& stream) {
  QString line = QStringLiteral("  Stream #0:%1: %2: %3")
                     .arg(index)
                     .arg(streamKindName(stream.kind), knownOr(stream.codec));
  if (stream.kind == StreamSummary::Kind::Video) {
    // Both sides must be positive; a lone width or height prints N/A for the whole size.
    const QString size = stream.width > 0 && stream.height > 0
                             ? QStringLiteral("%1x%2").arg(stream.width).arg(stream.height)
                             : kNotAvailable;
    const QString fps = stream.frameRate > 0 ? numberToText(stream.frameRate) : kNotAvailable;
    line += QStringLiteral(", %1, %2 fps").arg(size, fps);
  } else if (stream.kind == StreamSummary::Kind::Audio) {
    const QString rate = stream.sampleRate > 0 ? QString::number(stream.sampleRate) : kNotAvailable;
    const QString channels = stream.channels > 0 ? QString::number(stream.channels) : kNotAvailable;
    line += QStringLiteral(", %1 Hz, %2 channels").arg(rate, channels);
  }
  return line;
}

}  // namespace

QString formatDurationText(int64_t micros) {
  if (micros <= 0) return kNotAvailable;
  // Adding half a millisecond before the division rounds to nearest: 1499 gives 1, 1500 gives 2,
  // and 40000 gives 40, printed as 00:00:00.040.
  const int64_t millis = (micros + 500) / 1000;
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld",
                static_cast<long long>(millis / 3600000), static_cast<long long>(millis / 60000 % 60),
                static_cast<long long>(millis / 1000 % 60), static_cast<long long>(millis % 1000));
  return QString::fromLatin1(text);
}

QString formatStartText(int64_t micros) {
  const bool negative = micros < 0;
  // Negating INT64_MIN is undefined; such a start is nonsense anyway.
  const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(micros) : uint64_t(micros);
  char text[64];
  // The sign is printed apart from the number because a start of -500000 has whole part 0, which
  // cannot carry it. The fraction is padded to six digits, so that start reads -0.500000.
  std::snprintf(text, sizeof text, "%s%llu.%06llu", negative ? "-" : "",
                static_cast<unsigned long long>(magnitude / 1000000),
                static_cast<unsigned long long>(magnitude % 1000000));
  return QString::fromLatin1(text);
}

QString formatBitRateText(int64_t bitsPerSecond) {
  if (bitsPerSecond <= 0) return kNotAvailable;
  // Integer division drops the remainder: 1999 gives 1 kb/s, and a known rate below 1000 gives 0
  // kb/s, not N/A.
  return QStringLiteral("%1 kb/s").arg(bitsPerSecond / 1000);
}

QString formatFileSizeText(int64_t bytes) {
  if (bytes < 0) return kNotAvailable;
  const double value = double(bytes);
  // The unit is chosen on the exact byte count and the division is decimal, so 1500000 bytes read
  // 1.5 MB.
  if (bytes < 1000000) return QString::number(value / 1e3, 'f', 1) + QStringLiteral(" KB");
  if (bytes < 1000000000) return QString::number(value / 1e6, 'f', 1) + QStringLiteral(" MB");
  return QString::number(value / 1e9, 'f', 1) + QStringLiteral(" GB");
}

QString composeInfoText(const InfoTextInput& input) {
  const QString start = input.startMicros ? formatStartText(*input.startMicros) : kNotAvailable;
  // Passing both texts in one arg call fills them in a single pass, so a file name that contains
  // %1 is printed as it is.
  QString text = QStringLiteral("Input #0, %1, from '%2':\r\n").arg(knownOr(input.formatName), input.inputName);
  text += QStringLiteral("  Duration: %1, start: %2, bitrate: %3\r\n")
              .arg(formatDurationText(input.durationMicros), start, formatBitRateText(input.bitRate));
  text += QStringLiteral("  File Size: %1\r\n").arg(formatFileSizeText(input.fileSizeBytes));
  for (size_t i = 0; i < input.streams.size(); ++i) {
    text += streamLine(int(i), input.streams[i]) + QStringLiteral("\r\n");
  }
  return text;
}

}  // namespace ferrowind
