/*
 * Turns a one-line string of command words into filled option structs. inputOf and outputOf split
 * the string, walk it from left to right, and move the words they know into fields, converting
 * times and rates through micros and bits. Words they do not know are gathered in their original
 * order, and joined writes them back as one text for Options. If a known word with a value occurs
 * twice, the later value wins.
 */
#pragma once

// Typed inputs and outputs written compactly in the worker's own words, for
// tables of planner and encoder cases: the words the planner renders from a
// field become that field; any other word stays an added word (Options).

#include "conversion/TranscodeOptions.h"
#include "mediatext/OptionWords.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

namespace testjob {

// Rounds instead of truncating, so a decimal with no exact binary form still lands on the whole
// microsecond: "0.1" gives 100000. Text that is not a number gives 0.
inline int64_t micros(const QString& seconds) { return std::llround(seconds.toDouble() * 1e6); }

// The suffix is case-sensitive: "128k" gives 128000 and "1.5M" gives 1500000. The text is taken by
// value because the suffix is chopped off before the conversion.
inline int64_t bits(QString text) {
  double scale = 1;
  if (text.endsWith(QLatin1Char('k'))) scale = 1e3;
  if (text.endsWith(QLatin1Char('M'))) scale = 1e6;
  if (scale != 1) text.chop(1);
  return std::llround(text.toDouble() * scale);
}

// Puts a space before each word, the first included, and quotes around a word that holds a space:
// the words -x and a b become ` -x "a b"`.
inline QString joined(const QStringList& words) {
  QString text;
  for (const QString& word : words) text += QLatin1Char(' ') + (word.contains(QLatin1Char(' ')) ? QLatin1Char('"') + word + QLatin1Char('"') : word);
  return text;
}

inline ferrowind::TInputOptions inputOf(const QString& name, const QString& words = {},
                                        std::optional<ferrowind::DvdInput> title = std::nullopt) {
  ferrowind::TInputOptions input;
  input.FileName = name;
  input.DvdTitle = title;
  const QStringList list = ferrowind::splitOptionWords(words);
  QStringList rest;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const QString& word = list[i];
    // A -ss or -t at the very end has no value to take, so it falls through to the added words.
    const bool valued = i + 1 < list.size();
    if (word == QLatin1String("-ss") && valued) {
      input.StartMicros = micros(list[++i]);
    } else if (word == QLatin1String("-t") && valued) {
      input.SpanMicros = micros(list[++i]);
    } else if (word == QLatin1String("-vn")) {
      input.AudioOnly = true;
    } else {
      rest << word;
    }
  }
  input.Options = joined(rest);
  return input;
}

inline ferrowind::TOutputOptions outputOf(const QString& file, const QString& words = {}, bool inputHook = false,
                                          bool outputHook = false, bool join = false) {
  ferrowind::TOutputOptions output;
  output.FileName = file;
  output.VideoInputHook = inputHook;
  output.VideoOutputHook = outputHook;
  output.Join = join;
  const QStringList list = ferrowind::splitOptionWords(words);
  QStringList rest;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const QString& word = list[i];
    if (word == QLatin1String("-vn")) {
      output.Video.none = true;
      continue;
    }
    if (word == QLatin1String("-an")) {
      output.Audio.none = true;
      continue;
    }
    // From here on words are read in pairs, so a last word without a partner is kept as it stands.
    // An added flag that takes no value therefore belongs at the end of the string.
    if (i + 1 >= list.size()) {
      rest << word;
      continue;
    }
    const QString& value = list[i + 1];
    ++i;
    if (word == QLatin1String("-c:v") || word == QLatin1String("-vcodec")) {
      output.Video.codec = value;
    } else if (word == QLatin1String("-c:a") || word == QLatin1String("-acodec")) {
      output.Audio.codec = value;
    } else if (word == QLatin1String("-t")) {
      output.LengthMicros = micros(value);
    } else if (word == QLatin1String("-vf")) {
      // The whole filter chain becomes a single list entry, commas included.
      output.Video.filters = QStringList{value};
    } else if (word == QLatin1String("-af")) {
      output.Audio.filters = value;
    } else if (word == QLatin1String("-f")) {
      output.Container.format = value;
    } else if (word == QLatin1String("-pix_fmt")) {
      output.Video.pixelFormat = value;
    } else if (word == QLatin1String("-r")) {
      output.Video.frameRate = value;
    } else if (word == QLatin1String("-b:v")) {
      output.Video.bitRate = bits(value);
    } else if (word == QLatin1String("-b:a")) {
      output.Audio.bitRate = bits(value);
    } else if (word == QLatin1String("-ac")) {
      output.Audio.channels = value.toInt();
    } else if (word == QLatin1String("-ar")) {
      output.Audio.sampleRate = value.toInt();
    } else if (word == QLatin1String("-threads")) {
      output.Video.threads = value.toInt();
    } else {
      rest << word << value;
    }
  }
  output.Options = joined(rest);
  return output;
}

}  // namespace testjob
