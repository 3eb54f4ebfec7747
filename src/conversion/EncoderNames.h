#pragma once

#include <QString>

namespace ferrowind {

// The panel's codec names that FFmpeg knows by another encoder name, with any
// words the encoder needs besides "-c:x <name>".
struct EncoderName {
  const char* asked;
  const char* engine;     // empty: the words say it all
  const char* words;      // after the -c word
  const char* frameRate;  // when no -r word was written
};

// The entry of an asked name (lower case); none for names FFmpeg knows as they are.
const EncoderName* findVideoName(const QString& asked);
const EncoderName* findAudioName(const QString& asked);

// The FFmpeg encoder a -c:v or -c:a name ends up as ("hevc" is "libx265",
// "divx" is "mpeg4"); other names stand for themselves.
QString videoEngineOf(const QString& codec);
QString audioEngineOf(const QString& codec);

// Speed settings that fit a desktop of a few cores; empty for encoders whose
// own defaults do.
QString speedWordsOf(const QString& videoEngine);

// The VBR level (0 "Highest", 1 "Medium", 2 "Lowest") in the encoder's own
// quality control: a quantiser scale where the encoder honours one, else its
// constant-quality setting.
QString vbrQualityWords(const QString& videoEngine, int level);

// Whether the encoder keeps a picture in fewer bits than H.264 does (HEVC,
// AV1, VP9).
bool beatsH264(const QString& videoEngine);

// Whether the encoder spreads one task over every processor by itself.
bool usesAllProcessors(const QString& videoEngine);

}  // namespace ferrowind
