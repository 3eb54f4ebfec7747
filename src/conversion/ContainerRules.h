#pragma once

#include "conversion/FrameSize.h"
#include "conversion/TranscodeOptions.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

namespace ferrowind {

// How a container sets the audio codec; never over a copied stream.
enum class AudioPick : uint8_t {
  Keep,
  Named,            // ContainerRule::audioCodec
  Aac,              // the AAC encoder
  AacAtFirstEntry,  // the AAC encoder, only while Audio_Encoder is at its first position
};

enum class FrameRatePick : uint8_t {
  Keep,
  Set,          // ContainerRule::frameRate
  SetWhenNone,  // ContainerRule::frameRate when there is no frame-rate text
  Clear,        // the -target preset sets the rate
  ByLines,      // ContainerRule::ntscFrameRate for a 480-line output, else frameRate
};

// Which containers let a "Smart Fit" video rate fall below the source's.
enum class SmartFitCoding : uint8_t {
  ByEncoder,       // only an H.264 encoder does
  Always,          // the container's own encoders always do
  WhenUnasked,     // its default encoder does when no encoder is asked
};

// Which display aspects a disc standard allows; a picture of any other shape
// is fitted into one of them with bars.
enum class DiscAspect : uint8_t {
  None,            // not a disc format
  Standard,        // 4:3 only
  StandardOrWide,  // 4:3, or 16:9 anamorphic for wide pictures
};

// What one output suffix demands of the option words, codecs, frame and name.
// Every field's empty value means the container leaves that part alone.
struct ContainerRule {
  const char* suffix = "";
  // The muxer named instead of the one the file name says.
  const char* format = nullptr;
  // The output keeps no picture.
  bool noVideo = false;
  // The sound's bit rate where the speech demands hold (AMR's 12.2 kbit/s).
  int64_t speechBitRate = 0;
  // Video codec set unless the video is copied; the second only when no codec
  // was chosen at all.
  const char* videoCodec = nullptr;
  const char* videoCodecWhenNone = nullptr;
  // Encoders (space-separated FFmpeg names) the container carries as asked
  // instead of its own videoCodec / audioCodec.
  const char* videoKept = nullptr;
  const char* audioKept = nullptr;
  // The tag HEVC video gets, so that players of other systems accept it.
  const char* hevcTag = nullptr;
  AudioPick audio = AudioPick::Keep;
  const char* audioCodec = nullptr;
  // An "mp2" audio codec becomes this one. The DVD presets turn it into AC-3
  // rather than AAC, because the dvd muxer refuses AAC.
  const char* mp2Becomes = nullptr;
  const char* channels = nullptr;
  // Narrowband speech demands (AMR's one channel, 8 kHz, 12.2 kbit/s): only
  // for an AMR encoder; any other sound gets at least `sampleRateAtLeast`.
  bool speechOnlyForAmr = false;
  int sampleRateAtLeast = 0;
  // The sample rate set; with sampleRatesAccepted, only when the rate is
  // none of those (space-separated).
  const char* sampleRate = nullptr;
  const char* sampleRatesAccepted = nullptr;
  FrameRatePick frameRatePick = FrameRatePick::Keep;
  const char* frameRate = nullptr;
  const char* ntscFrameRate = nullptr;
  // A frame every output is scaled to.
  FrameSize frame{};
  // Replaces the suffix in the output file name.
  const char* outputSuffix = nullptr;
  // "-target" preset, prefixed with "pal-" or "ntsc-" by the norm, and the
  // norm frames that go with it.
  const char* target = nullptr;
  FrameSize palFrame{};
  FrameSize ntscFrame{};
  bool normFrameIsTarget = false;   // else the norm frame only shapes the bars
  bool fixedFrame = false;
  bool forceScale = false;
  bool freeWhenSourceFits = false;  // a source already at the target size keeps its frame
  bool normNamedMpeg = false;       // written as "_<norm>_<name>.mpg"
  DiscAspect discAspect = DiscAspect::None;
  // The index goes before the media data, so that a file on a web server
  // starts playing at once.
  bool indexFirst = false;
  // Outside the container step:
  const char* audioWhenNoneAsked = nullptr;  // audio codec when no audio encoder is asked
  bool keepsAc3Source = false;               // an AC-3 source may be copied
  bool alwaysLetterbox = false;              // bars are worked out even at the source's size
  bool copiesSubtitles = false;
  bool threadsUnlessMpeg4 = false;           // its video encoder runs on every processor
  bool h264SourceDoubles = false;            // an h264 source's "Smart Fit" rate doubles
  bool h264NameKeepsRate = false;            // ... except with the encoder named "H264"
  SmartFitCoding smartFit = SmartFitCoding::ByEncoder;
};

// Every container with a rule, one row per suffix.
std::span<const ContainerRule> containerRules();

// The row of a lower-case suffix (".mp4"); a suffix without one gets a row
// that changes nothing.
const ContainerRule& containerRule(const QString& suffix);

// The working values the container step reads and changes.
struct ContainerWork {
  QString videoCodec;
  QString audioCodec;
  QString channelText;
  QString sampleRateText;
  QString frameRateText;
  FrameSize scale;   // the size the picture is scaled to
  FrameSize target;  // the frame the bars are worked out for
  FrameSize norm;    // the norm combo's frame of a -target preset
  bool forceScale = false;
  bool fixedFrame = false;
  QString suffix;
  bool noVideo = false;       // the container keeps no picture
  int64_t audioBitRate = 0;   // the container's own sound bit rate; 0: none
};

// What else the container step reads.
struct ContainerFacts {
  QString aacEncoder;  // "libfaac" when FFmpeg has it, else "aac"
  int norm = 0;        // 0 "Auto", 1 "PAL", 2 "NTSC"; the builder settles "Auto" for -target presets
  int audioEncoderPosition = 0;
  FrameSize source;
  int outputHeight = 0;
  QString defaultAudio;  // the container's own audio encoder
};

// Applies a row to the working values and returns what the container writes
// beyond the streams.
ContainerSettings applyContainerRule(const ContainerRule& rule, const ContainerFacts& facts, ContainerWork& work);

}  // namespace ferrowind
