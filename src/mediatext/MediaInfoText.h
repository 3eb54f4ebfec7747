#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace ferrowind {

// One line of the information text per stream of the input.
struct StreamSummary {
  enum class Kind { Video, Audio, Subtitle, Data, Attachment };
  Kind kind = Kind::Data;
  QString codec;          // empty when unknown
  int width = 0;
  int height = 0;
  double frameRate = 0;
  int sampleRate = 0;
  int channels = 0;
};

// What the information text is made of. Unknown values are printed as "N/A".
struct InfoTextInput {
  QString formatName;
  QString inputName;
  int64_t durationMicros = 0;           // 0 or less: unknown
  std::optional<int64_t> startMicros;   // empty: unknown
  int64_t bitRate = 0;                  // bits per second, 0 or less: unknown
  int64_t fileSizeBytes = -1;           // negative: unknown
  std::vector<StreamSummary> streams;
};

// "HH:MM:SS.mmm", rounded to the nearest millisecond; hours are not wrapped.
// Readers take a fixed 12-character field after "Duration: ", and a one-picture
// input at 25 fps must read exactly "00:00:00.040".
QString formatDurationText(int64_t micros);

// "S.SSSSSS" with a leading "-" for a negative start.
QString formatStartText(int64_t micros);

// "N kb/s" (bits per second div 1000), or "N/A".
QString formatBitRateText(int64_t bitsPerSecond);

// Decimal units with one decimal, matching the estimated sizes shown beside
// it: below 1,000,000 bytes "12.3 KB", below 1,000,000,000 bytes "12.3 MB",
// else "1.2 GB"; "N/A" when unknown.
QString formatFileSizeText(int64_t bytes);

// The whole text, every line ending in "\r\n":
//   Input #0, <format>, from '<name>':
//     Duration: HH:MM:SS.mmm, start: S.SSSSSS, bitrate: N kb/s
//     File Size: 12.3 MB
//     Stream #0:0: Video: <codec>, <w>x<h>, <fps> fps
//     Stream #0:1: Audio: <codec>, <rate> Hz, <channels> channels
//     Stream #0:2: Subtitle: <codec>
QString composeInfoText(const InfoTextInput& input);

}  // namespace ferrowind
