#pragma once

#include "conversion/TranscodeOptions.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ferrowind {

// The worker's words for a typed output, written once here: the rates, the
// container, the codecs, the picture's shape, the length, the chapters and
// subtitles, the filters, the threads, then the words a user or profile
// added (TOutputOptions::Options), as they are.
QStringList outputWords(const TOutputOptions& output);

// The worker's words for a typed input before its "-i": the picture left
// unread, a title's subtitle colours, forced entries only, kept timestamps, the span read, then
// the added words. The start is the planner's, which seeks or decodes to it.
QStringList inputWords(const TInputOptions& input);

// Microseconds as seconds the worker reads exactly ("2.000000", "0.000040").
QString secondsText(int64_t micros);

// A bit rate as the worker reads it: "1500k" for whole kilobits, else bits.
QString bitRateText(int64_t bitsPerSecond);

}  // namespace ferrowind
