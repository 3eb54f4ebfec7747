#pragma once

#include "conversion/ContainerRules.h"
#include "conversion/EncoderNames.h"
#include "profiles/ProfileLists.h"
#include "profiles/TFormat.h"

#include <QString>
#include <QStringList>

// What the option builder's own encoder map and container rules make of a
// profile's encoder names, for suites that link the conversion library.
namespace containerencoders {

inline QStringList words(const char* text) {
  return text ? QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

// The video encoders a container carries; empty: any.
inline QStringList videoEnginesOf(const QString& suffix) {
  const ferrowind::ContainerRule& rule = ferrowind::containerRule(suffix.toLower());
  if (!rule.videoCodec) return {};
  return words(rule.videoCodec) + words(rule.videoKept);
}

// The audio encoders a container carries whatever was asked; empty: any.
inline QStringList audioEnginesOf(const QString& suffix) {
  const ferrowind::ContainerRule& rule = ferrowind::containerRule(suffix.toLower());
  switch (rule.audio) {
    case ferrowind::AudioPick::Named:
      return words(rule.audioCodec) + words(rule.audioKept);
    case ferrowind::AudioPick::Aac:
      return {QStringLiteral("aac")};
    case ferrowind::AudioPick::Keep:
    case ferrowind::AudioPick::AacAtFirstEntry:
      break;
  }
  return {};
}

// The muxer name the output of a suffix is written with: the container's
// "-f" word or preset, else what its file name says ("x.mkv").
inline QString muxerNameOf(const QString& suffix, QString* fileName) {
  const ferrowind::ContainerRule& rule = ferrowind::containerRule(suffix.toLower());
  if (rule.format) return QString::fromLatin1(rule.format);
  if (rule.target) return QString::fromLatin1(rule.target);
  *fileName = rule.outputSuffix ? QString::fromLatin1(rule.outputSuffix) : QStringLiteral("x") + suffix;
  return QString();
}

// The encoders a profile's default choices end up as.
struct Engines {
  QString video;  // empty for a profile without picture
  QString audio;
};

inline Engines enginesOf(const ferrowind::TFormat& profile) {
  Engines engines;
  const ferrowind::ContainerRule& rule = ferrowind::containerRule(profile.Extension.toLower());
  if (!profile.VideoEncoder.isEmpty()) {
    engines.video = ferrowind::videoEngineOf(profile.VideoEncoder.toLower());
    const QStringList carried = videoEnginesOf(profile.Extension);
    if (!carried.isEmpty() && !carried.contains(engines.video)) engines.video = carried.front();
  }
  engines.audio = ferrowind::audioEngineOf(profile.AudioEncoder.toLower());
  const QStringList carried = audioEnginesOf(profile.Extension);
  if (!carried.isEmpty() && !carried.contains(engines.audio)) engines.audio = carried.front();
  const bool atFirstEntry = ferrowind::splitProfileList(profile.AudioEncoderList).value(0) == profile.AudioEncoder;
  if (rule.audio == ferrowind::AudioPick::AacAtFirstEntry && atFirstEntry) engines.audio = QStringLiteral("aac");
  if (rule.mp2Becomes && engines.audio == QLatin1String("mp2")) engines.audio = QString::fromLatin1(rule.mp2Becomes);
  return engines;
}

}  // namespace containerencoders
