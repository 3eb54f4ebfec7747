/*
 * Keeps one constant row of demands per output suffix and applies a row to the working values of a
 * conversion. applyContainerRule settles the codecs first, then the sound, the frame rate and last
 * the frame, and later steps read what earlier ones wrote. Changes go into the caller's
 * ContainerWork, while the muxer, the preset and the index position are returned as
 * ContainerSettings. Fields a row does not name keep the empty defaults of the header, which leave
 * that part alone. Some fields, such as the Smart Fit ones, are not applied here but read by other
 * code through containerRule.
 */
#include "conversion/ContainerRules.h"

#include "conversion/EncoderNames.h"
#include "conversion/NormChoice.h"

namespace ferrowind {
namespace {

constexpr FrameSize kPocketFrame{320, 240};
constexpr FrameSize kVcdPal{352, 288};
constexpr FrameSize kVcdNtsc{352, 240};
constexpr FrameSize kDvdPal{720, 576};
constexpr FrameSize kDvdNtsc{720, 480};
constexpr FrameSize kSvcdPal{480, 576};
constexpr FrameSize kSvcdNtsc{480, 480};
// Kept as a fraction in text, about 14.985 frames a second, so that no rounding enters the rate.
constexpr const char* kPocketRate = "15000/1001";
// The output height that makes FrameRatePick::ByLines choose the NTSC rate; every other height
// gets the row's plain frameRate.
constexpr int kNtscLines = 480;

// Lookups compare whole suffixes: a missing extension must not pass for a
// disc format.
constexpr ContainerRule kRules[] = {
    {.suffix = ".flv", .sampleRate = "44100", .sampleRatesAccepted = "11025 22050 44100"},
    {.suffix = ".swf", .sampleRate = "44100", .sampleRatesAccepted = "11025 22050 44100"},
    {.suffix = ".ogg", .videoCodec = "libtheora", .audio = AudioPick::Named, .audioCodec = "libvorbis"},
    {.suffix = ".psp",
     .format = "psp",
     .videoCodec = "mpeg4",
     .audio = AudioPick::Aac,
     .sampleRate = "24000",
     .frameRatePick = FrameRatePick::Set,
     .frameRate = kPocketRate,
     .frame = kPocketFrame,
     .outputSuffix = "_psp.mp4",
     .indexFirst = true},
    {.suffix = ".ipod",
     .videoCodec = "mpeg4",
     .audio = AudioPick::Aac,
     .frameRatePick = FrameRatePick::SetWhenNone,
     .frameRate = kPocketRate,
     .frame = kPocketFrame,
     .outputSuffix = "_ipod.mp4",
     .indexFirst = true},
    {.suffix = ".mp4",
     .videoCodecWhenNone = "libx264",
     .hevcTag = "hvc1",
     .audio = AudioPick::Aac,
     .indexFirst = true,
     .keepsAc3Source = true,
     .smartFit = SmartFitCoding::WhenUnasked},
    {.suffix = ".m4v",
     .hevcTag = "hvc1",
     .audio = AudioPick::Aac,
     .indexFirst = true,
     .threadsUnlessMpeg4 = true,
     .smartFit = SmartFitCoding::WhenUnasked},
    {.suffix = ".mov",
     .hevcTag = "hvc1",
     .audio = AudioPick::AacAtFirstEntry,
     .indexFirst = true,
     .threadsUnlessMpeg4 = true,
     .smartFit = SmartFitCoding::WhenUnasked},
    {.suffix = ".rm10", .videoCodec = "rv10", .outputSuffix = "_rv10.rm"},
    {.suffix = ".rm", .videoCodec = "rv20", .outputSuffix = "_rv20.rm"},
    {.suffix = ".webm",
     .format = "webm",
     .videoCodec = "libvpx",
     .videoKept = "libvpx-vp9 libsvtav1",
     .audioKept = "libopus",
     .audio = AudioPick::Named,
     .audioCodec = "libvorbis"},
    {.suffix = ".wmv",
     .videoCodec = "wmv2",
     .audio = AudioPick::Named,
     .audioCodec = "wmav2",
     .alwaysLetterbox = true,
     .h264SourceDoubles = true},
    {.suffix = ".mkv",
     .videoCodec = "libx264",
     .videoKept = "libx265 libsvtav1 libvpx-vp9",
     .audioWhenNoneAsked = "ac3",
     .copiesSubtitles = true,
     .threadsUnlessMpeg4 = true,
     .smartFit = SmartFitCoding::Always},
    {.suffix = ".wma", .noVideo = true, .audio = AudioPick::Named, .audioCodec = "wmav2"},
    // Their profiles' AAC would be cut to telephone sound by AMR's demands.
    {.suffix = ".3gp",
     .speechBitRate = 12200,
     .channels = "1",
     .speechOnlyForAmr = true,
     .sampleRateAtLeast = 22050,
     .sampleRate = "8000",
     .indexFirst = true},
    {.suffix = ".3g2",
     .speechBitRate = 12200,
     .channels = "1",
     .speechOnlyForAmr = true,
     .sampleRateAtLeast = 22050,
     .sampleRate = "8000",
     .indexFirst = true},
    {.suffix = ".m4a", .indexFirst = true},
    // The DV muxer takes only its two broadcast rates, so the source's rate
    // cannot pass through: the 480-line frame is NTSC, any other PAL.
    {.suffix = ".dv", .frameRatePick = FrameRatePick::ByLines, .frameRate = "25", .ntscFrameRate = "30000/1001"},
    {.suffix = ".vcd",
     .frameRatePick = FrameRatePick::Clear,
     .target = "vcd",
     .palFrame = kVcdPal,
     .ntscFrame = kVcdNtsc,
     .normFrameIsTarget = true,
     .fixedFrame = true,
     .forceScale = true,
     .normNamedMpeg = true,
     .discAspect = DiscAspect::Standard},
    {.suffix = ".svcd",
     .frameRatePick = FrameRatePick::Clear,
     .target = "svcd",
     .palFrame = kSvcdPal,
     .ntscFrame = kSvcdNtsc,
     .normFrameIsTarget = true,
     .fixedFrame = true,
     .forceScale = true,
     .normNamedMpeg = true,
     .discAspect = DiscAspect::StandardOrWide},
    {.suffix = ".dvd",
     .mp2Becomes = "ac3",
     .frameRatePick = FrameRatePick::Clear,
     .target = "dvd",
     .palFrame = kDvdPal,
     .ntscFrame = kDvdNtsc,
     .normFrameIsTarget = true,
     .fixedFrame = true,
     .forceScale = true,
     .normNamedMpeg = true,
     .discAspect = DiscAspect::StandardOrWide},
    {.suffix = ".vob",
     .mp2Becomes = "ac3",
     .frameRatePick = FrameRatePick::Clear,
     .target = "dvd",
     .palFrame = kDvdPal,
     .ntscFrame = kDvdNtsc,
     .fixedFrame = true,
     .freeWhenSourceFits = true,
     .discAspect = DiscAspect::StandardOrWide},
    {.suffix = ".avi", .alwaysLetterbox = true, .h264SourceDoubles = true, .h264NameKeepsRate = true},
    {.suffix = ".asf", .alwaysLetterbox = true, .h264SourceDoubles = true},
    {.suffix = ".mpg", .h264SourceDoubles = true},
};

// Has static storage, so containerRule can return a reference to it that stays valid.
constexpr ContainerRule kNoRule{};

QString latin1(const char* text) { return QString::fromLatin1(text); }

// Matches whole words: "libvpx" is not found in "libvpx-vp9 libsvtav1". A null list or an empty
// name counts as not found, so an unset codec is replaced by the container's own.
bool namedIn(const char* names, const QString& name) {
  return names && !name.isEmpty() && latin1(names).split(QLatin1Char(' ')).contains(name);
}

}  // namespace

std::span<const ContainerRule> containerRules() { return kRules; }

// The comparison is exact, dot and case included, so callers lower the suffix first. No row has an
// empty suffix, so an empty one gets kNoRule.
const ContainerRule& containerRule(const QString& suffix) {
  for (const ContainerRule& rule : kRules) {
    if (suffix == QLatin1String(rule.suffix)) return rule;
  }
  return kNoRule;
}

// Steps must stay in this order: the speech test reads the audio codec set above it, and the last
// frame step undoes flags set before it.
ContainerSettings applyContainerRule(const ContainerRule& rule, const ContainerFacts& facts, ContainerWork& work) {
  ContainerSettings settings;
  settings.indexFirst = rule.indexFirst;

  const bool videoCopied = work.videoCodec == QLatin1String("copy");
  // For .webm an engine of libvpx-vp9 stays, while libx264 or no codec at all becomes libvpx. A
  // copied stream is left as it is.
  if (rule.videoCodec && !videoCopied && !namedIn(rule.videoKept, videoEngineOf(work.videoCodec))) {
    work.videoCodec = latin1(rule.videoCodec);
  }
  // Fills a gap only; "copy" is not empty, so it passes through as well.
  if (rule.videoCodecWhenNone && work.videoCodec.isEmpty()) work.videoCodec = latin1(rule.videoCodecWhenNone);

  // Stays empty when the row leaves the sound alone, which the test below takes as nothing to set.
  QString audio;
  if (rule.audio == AudioPick::Named) {
    audio = latin1(rule.audioCodec);
  } else if (rule.audio == AudioPick::Aac ||
             (rule.audio == AudioPick::AacAtFirstEntry && facts.audioEncoderPosition == 0)) {
    audio = facts.aacEncoder;
  }
  // For .webm libopus stays and other encoders become libvorbis.
  if (!audio.isEmpty() && work.audioCodec != QLatin1String("copy") &&
      !namedIn(rule.audioKept, audioEngineOf(work.audioCodec))) {
    work.audioCodec = audio;
  }
  // Compares the codec as it stands after the step above. The .dvd and .vob rows pick no codec of
  // their own, so for them this is the only change to the audio codec.
  if (rule.mp2Becomes && work.audioCodec == QLatin1String("mp2")) work.audioCodec = latin1(rule.mp2Becomes);

  // With no codec chosen, the container's default encoder decides, since that is what would be
  // written.
  const QString audioEngine = audioEngineOf(work.audioCodec.isEmpty() ? facts.defaultAudio : work.audioCodec);
  // True for every row without speechOnlyForAmr, whatever the sound is, so it really says whether
  // the row's sound demands apply. Only .3gp and .3g2 can turn it off, by way of an encoder that
  // is not AMR.
  const bool speech = !rule.speechOnlyForAmr || audioEngine.contains(QLatin1String("amr"));
  if (speech) {
    if (rule.format) settings.format = latin1(rule.format);
    if (rule.noVideo) work.noVideo = true;
    if (rule.speechBitRate > 0) work.audioBitRate = rule.speechBitRate;
  }
  if (rule.channels && speech) work.channelText = latin1(rule.channels);
  // With a list, accepted rates stay: for .flv "22050" is kept, while "48000" or an empty text
  // becomes "44100". Without a list the row's rate always wins, as with 24000 for .psp.
  if (rule.sampleRate && speech &&
      (!rule.sampleRatesAccepted ||
       !latin1(rule.sampleRatesAccepted).split(QLatin1Char(' ')).contains(work.sampleRateText))) {
    work.sampleRateText = latin1(rule.sampleRate);
  }
  // An empty text converts to 0 and is therefore raised too. For .3gp without AMR, "16000" becomes
  // "22050" and "44100" stays.
  if (!speech && rule.sampleRateAtLeast > 0 && work.sampleRateText.toInt() < rule.sampleRateAtLeast) {
    work.sampleRateText = QString::number(rule.sampleRateAtLeast);
  }

  // Set overrides even an asked rate, as .psp does, while SetWhenNone, used by .ipod, respects it.
  switch (rule.frameRatePick) {
    case FrameRatePick::Keep:
      break;
    case FrameRatePick::Set:
      work.frameRateText = latin1(rule.frameRate);
      break;
    case FrameRatePick::SetWhenNone:
      if (work.frameRateText.isEmpty()) work.frameRateText = latin1(rule.frameRate);
      break;
    case FrameRatePick::Clear:
      work.frameRateText.clear();
      break;
    case FrameRatePick::ByLines:
      work.frameRateText = latin1(facts.outputHeight == kNtscLines ? rule.ntscFrameRate : rule.frameRate);
      break;
  }

  // Scale and target get the same frame, so the bars are worked out for the very size the picture
  // is scaled to.
  if (rule.frame.isSet()) {
    work.scale = work.target = rule.frame;
    work.forceScale = true;
  }
  if (rule.outputSuffix) work.suffix = latin1(rule.outputSuffix);

  // These flags are only ever raised here, so a value the caller has already set survives a row
  // that does not ask for it.
  if (rule.fixedFrame) work.fixedFrame = true;
  if (rule.forceScale) work.forceScale = true;
  if (rule.target) {
    QString target = latin1(rule.target);
    // NTSC with .dvd gives "ntsc-dvd" and a 720x480 norm frame. With any other norm value the
    // preset keeps its bare name and work.norm stays as the caller left it.
    if (facts.norm == kNormPal) {
      work.norm = rule.palFrame;
      target.prepend(QLatin1String("pal-"));
    } else if (facts.norm == kNormNtsc) {
      work.norm = rule.ntscFrame;
      target.prepend(QLatin1String("ntsc-"));
    }
    // The width test keeps an unset norm frame from wiping out the target. The .vob row does not
    // set normFrameIsTarget, so its target remains the caller's.
    if (rule.normFrameIsTarget && work.norm.width > 0) work.target = work.norm;
    settings.target = target;
  }
  // Has to follow both the flags and the target: it compares the source with the final target and
  // then takes back the forced scaling and fixed frame set above.
  if (rule.freeWhenSourceFits && facts.source == work.target) {
    work.forceScale = false;
    work.fixedFrame = false;
  }
  return settings;
}

}  // namespace ferrowind
