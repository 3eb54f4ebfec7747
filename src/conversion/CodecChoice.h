#pragma once

#include "conversion/BuildContext.h"
#include "conversion/EncoderLookup.h"
#include "sources/TDVDItem.h"

#include <QString>
#include <QStringList>

namespace ferrowind {

inline constexpr QLatin1String kSmartFit{"Smart Fit"};

// "-1", "Smart Fit" and the panel's "Default" (profiles without an encoder
// list) all leave the choice to the container.
bool isUnsetEncoder(const QString& encoder);

// The encoder name an item asks for, in lower case; empty when unset.
QString askedEncoder(const QString& encoder);

struct StreamCodecs {
  QString video;
  QString audio;
};

// The encoders FFmpeg picks for a file with this suffix.
StreamCodecs containerDefaults(const QString& suffix, const EncoderLookup& lookup);

// The -c:v and -c:a codecs before the container's own demands: the asked
// encoder, "copy" when the stream may pass unchanged, or empty for the
// container's default. Video is copied only when nothing changes the picture
// (effects, crop, rate, frame rate, size) and the source's codec is what the
// container would encode anyway, or the container is the source's own and no
// encoder is asked; never a picture stored turned, deeper than 8 bits or in HDR. Audio likewise, whatever the effects.
StreamCodecs chooseStreamCodecs(const TDVDItem& item, const EncoderLookup& lookup);

// The video rate: with VBR checked, the VBR combo's level in the video
// encoder's own quality control; else a bit rate in whole kilobits: the asked rate, DVD mode's rate, or for "Smart
// Fit" the source's rate times a factor of the source's codec, the container
// and the encoder (from 0.5 to 4).
struct VideoRate {
  int64_t bitRate = 0;  // bits a second; 0 for none
  QStringList qualityWords;
};
VideoRate videoRateOf(const TDVDItem& item, const BuildContext& context, const QString& videoEngine);

// The sound's bit rate in whole kilobits: within 64 to 192 kbit/s as asked, else 128 kbit/s. The disc
// encoders take more: MP2 up to 384 kbit/s (a VCD's 224), AC-3 up to 640
// (a DVD's 448), and AC-3 of more than two channels gets at least 384.
int64_t audioBitRateOf(int64_t audioBitsPerSecond, const QString& audioEngine = {}, int channels = 0);

struct EncoderWords {
  QString video;  // the video engine named, "copy", or empty (also for a variant such as DivX)
  QString videoCodec;  // the encoder written, "copy", or empty
  QString videoTag;
  QStringList videoWords;  // its own switches, then its speed switches
  QString audioCodec;
  QStringList audioWords;
  QString frameRate;  // the rate the encoder needs when none was asked; empty for none
};

// The audio and video encoders, with the panel's names turned into FFmpeg's
// encoder names ("xvid" is "libxvid"; "divx" is MPEG-4 with the DivX tag) and
// the video encoder's speed switches.
// `frameRateText` is the frame rate asked already, if any.
EncoderWords encoderWords(const StreamCodecs& codecs, const QString& frameRateText);

}  // namespace ferrowind
