#pragma once

#include <QString>

namespace ferrowind {

// The panel's codec names that FFmpeg knows by another encoder name, with any
// switches the encoder needs besides its name.
struct EncoderName {
  const char* asked;
  const char* engine;     // empty: a variant of `writes`, counted as no engine of its own
  const char* words;      // the encoder's own switches
  const char* frameRate;  // when no frame rate was asked
  const char* writes = nullptr;  // the encoder written for a variant
  const char* tag = nullptr;     // the codec tag a variant is written with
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
