/*
 * Settles how one item's two streams are written: copied or encoded, with which encoder, at what
 * rate and with which switches. chooseStreamCodecs comes first and weighs the item against the
 * container's rule row and the encoder lookup; encoderWords then turns its two codec names into
 * what is written. The rate functions take an engine name, so the codecs have to be settled before
 * they are called. Nothing is kept between calls: results depend on the arguments and on the
 * constant tables behind them.
 */
#include "conversion/CodecChoice.h"

#include "common/NumberText.h"
#include "common/Rounding.h"
#include "conversion/ContainerRules.h"
#include "conversion/EncoderNames.h"
#include "conversion/FrameGeometry.h"
#include "conversion/StoredPictureWork.h"

#include <algorithm>

namespace ferrowind {
namespace {

// Cuts at the first parenthesis, so "h264(High)" gives "h264"; a name without one comes back
// whole.
QString beforeParenthesis(const QString& codec) {
  const qsizetype open = codec.indexOf(QLatin1Char('('));
  return open < 0 ? codec : codec.left(open);
}

// Accepts both names in any case, because callers pass the item's raw encoder text, not the
// lower-case form askedEncoder gives.
bool isH264Encoder(const QString& encoder) {
  return encoder.compare(QLatin1String("H264"), Qt::CaseInsensitive) == 0 ||
         encoder.compare(QLatin1String("AVC1"), Qt::CaseInsensitive) == 0;
}

// Rates are asked in whole kilobits a second.
int64_t wholeKilobits(int64_t bitsPerSecond) { return divTruncate(bitsPerSecond, 1000) * 1000; }

QStringList switchesOf(const QString& words) { return words.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The encoder written for a codec and the name's own switches; returns the
// engine named.
QString chooseEncoder(const EncoderName* known, const QString& codec, const QString& frameRateText,
                      QString& written, QStringList& words, EncoderWords& result) {
  // A name missing from the table serves as its own engine. For a known name with an empty engine,
  // `written` gets the encoder while the returned engine stays empty, so the two can differ.
  const QString engine = known ? QString::fromLatin1(known->engine) : codec;
  written = engine.isEmpty() && known && known->writes ? QString::fromLatin1(known->writes) : engine;
  if (known && known->words) words << switchesOf(QString::fromLatin1(known->words));
  if (known && known->tag) result.videoTag = QString::fromLatin1(known->tag);
  // Fills in a rate only when none was asked, so the encoder's own rate cannot override the
  // user's.
  if (known && known->frameRate && frameRateText.isEmpty()) result.frameRate = QString::fromLatin1(known->frameRate);
  return engine;
}

// The factor of the source's bit rate that a "Smart Fit" video rate gets.
double smartFitFactor(const TDVDItem& item) {
  // Example: an 8,000,000 bit/s source that is neither h264 nor RealMedia, going to .mp4 with no
  // encoder asked, gets 0.5 and so 4,000,000.
  const ContainerRule& rule = containerRule(item.Extension.toLower());
  const bool unset = isUnsetEncoder(item.VideoEncoder);
  const bool h264Encoder = isH264Encoder(item.VideoEncoder);
  const QString& sourceCodec = item.SourceVideoCodec;
  if (sourceCodec.contains(QLatin1String("h264")) || sourceCodec.contains(QLatin1String("avc"))) {
    if ((unset || h264Encoder) && !rule.h264SourceDoubles) return 1;
    // Reached by containers that double h264 sources, or when some other encoder is asked. For
    // .avi, "H264" keeps the rate at 1 while "AVC1" goes on to 2.
    if (rule.h264NameKeepsRate && item.VideoEncoder.compare(QLatin1String("H264"), Qt::CaseInsensitive) == 0) {
      return 1;
    }
    return 2;
  }
  // True when the output will be coded tightly enough for a lower factor: by the encoder asked, or
  // by the container's own default.
  const bool keepsMore = h264Encoder || rule.smartFit == SmartFitCoding::Always ||
                         (rule.smartFit == SmartFitCoding::WhenUnasked && unset);
  const QString sourceExtension = item.SourceExtension.toUpper();
  if (sourceExtension == QLatin1String("RMVB") || sourceExtension == QLatin1String("RM")) {
    return keepsMore ? 2 : 4;
  }
  return keepsMore ? 0.5 : 1;
}

}  // namespace

bool isUnsetEncoder(const QString& encoder) {
  // "-1" and "Smart Fit" must match exactly; only "Default" is compared without regard to case.
  return encoder.isEmpty() || encoder == QLatin1String("-1") || encoder == kSmartFit ||
         encoder.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

QString askedEncoder(const QString& encoder) { return isUnsetEncoder(encoder) ? QString() : encoder.toLower(); }

StreamCodecs containerDefaults(const QString& suffix, const EncoderLookup& lookup) {
  return {lookup.defaultEncoder(suffix, StreamKind::Video), lookup.defaultEncoder(suffix, StreamKind::Audio)};
}

StreamCodecs chooseStreamCodecs(const TDVDItem& item, const EncoderLookup& lookup) {
  const QString suffix = item.Extension.toLower();
  const ContainerRule& rule = containerRule(suffix);
  const QString askedVideo = askedEncoder(item.VideoEncoder);
  const QString askedAudio = askedEncoder(item.AudioEncoder);
  // Extension carries its dot and SourceExtension does not, so a dot is put in front before
  // comparing: "MP4" matches ".mp4".
  const bool sameContainer = QLatin1Char('.') + item.SourceExtension.toLower() == suffix;
  StreamCodecs defaults = containerDefaults(suffix, lookup);
  StreamCodecs codecs;

  // The asked encoder also replaces the default, so the copy test below compares the source with
  // what would really be encoded. When nothing is asked, codecs.video stays empty and the
  // container decides.
  if (!askedVideo.isEmpty()) codecs.video = defaults.video = askedVideo;
  // An applied crop changes the picture as much as an effect does.
  const FrameSize source{item.SourceWidth, item.SourceHeight};
  const CropEdges crop{item.CropLeft, item.CropRight, item.CropTop, item.CropBottom};
  // A picture stored turned, deeper than 8 bits or in HDR is converted.
  if (!item.hasAnyEffect() && !cropCutsPicture(item.CropEnabled, crop, source) &&
      storedAsShown(item.SourcePicture) &&
      (item.VideoBitrate == -1 || item.VideoBitrate == item.SourceBitrate) &&
      (item.FrameRate < 0 || item.FrameRate == item.SourceFrameRate) &&
      item.OutputWidth == item.SourceWidth && item.OutputHeight == item.SourceHeight) {
    // The source codec matches either by name or by standing in as a suffix: the lookup is asked
    // which encoder a file "aaa.<codec>" would get, and that is compared with the wanted one.
    const QString n = beforeParenthesis(item.SourceVideoCodec);
    if (n == defaults.video ||
        lookup.defaultEncoder(QStringLiteral("aaa.") + n, StreamKind::Video) == defaults.video) {
      codecs.video = QStringLiteral("copy");
    }
    if (sameContainer && askedVideo.isEmpty()) codecs.video = QStringLiteral("copy");
  }

  if (!askedAudio.isEmpty()) {
    codecs.audio = defaults.audio = askedAudio;
  } else if (rule.audioWhenNoneAsked) {
    // Set in both places, so that a source already in this codec matches the default below and is
    // copied instead of encoded again.
    codecs.audio = defaults.audio = QString::fromLatin1(rule.audioWhenNoneAsked);
  }
  // -1 means nothing was asked. Any asked rate, channel count or sample rate that differs from the
  // source's rules out a copy.
  if ((item.AudioBitrate == -1 || item.AudioBitrate == item.SourceAudioBitrate) &&
      (item.ChannelCount == -1 || item.ChannelCount == item.SourceChannels) &&
      (item.SampleRate == -1 || item.SampleRate == item.SourceSampleRate)) {
    const QString n = beforeParenthesis(item.SourceAudioCodec);
    // Makes AC-3 the default just for the comparison that follows, which then yields "copy". An
    // asked audio encoder has already filled codecs.audio and keeps its precedence.
    if (rule.keepsAc3Source && n == QLatin1String("ac3") && codecs.audio.isEmpty()) {
      defaults.audio = QStringLiteral("ac3");
    }
    if (n == defaults.audio ||
        lookup.defaultEncoder(QStringLiteral("aaa.") + n, StreamKind::Audio) == defaults.audio) {
      codecs.audio = QStringLiteral("copy");
    }
    if (sameContainer && askedVideo.isEmpty()) codecs.audio = QStringLiteral("copy");
  }
  return codecs;
}

VideoRate videoRateOf(const TDVDItem& item, const BuildContext& context, const QString& videoEngine) {
  // The order is the precedence: VBR beats an asked rate, an asked rate beats DVD mode, and the
  // Smart Fit factor is used last. A bit rate of 0 goes with the quality words, so the two
  // controls are not mixed.
  if (context.VbrChecked) {
    return {0, vbrQualityWords(videoEngine, context.VbrValue).split(QLatin1Char(' '), Qt::SkipEmptyParts)};
  }
  if (item.VideoBitrate > 0) return {wholeKilobits(item.VideoBitrate), {}};
  if (context.DvdMode) {
    return {wholeKilobits(isH264Encoder(item.VideoEncoder) ? 3000000 : roundToInt64(item.SourceBitrate * 0.8)), {}};
  }
  // The newer encoders never need more than the source's rate.
  const double factor = beatsH264(videoEngine) ? std::min(smartFitFactor(item), 1.0) : smartFitFactor(item);
  // Rounded first, then cut to whole kilobits: 2,500,600 at 0.5 is 1,250,300 and becomes
  // 1,250,000.
  return {wholeKilobits(roundToInt64(item.SourceBitrate * factor)), {}};
}

int64_t audioBitRateOf(int64_t audioBitsPerSecond, const QString& audioEngine, int channels) {
  const bool ac3 = audioEngine == QLatin1String("ac3") || audioEngine == QLatin1String("eac3");
  int64_t highest = 192000;
  if (ac3) highest = 640000;
  if (audioEngine == QLatin1String("mp2")) highest = 384000;
  // A rate outside the range falls back to 128000 and is not clamped to the nearer limit: 256000
  // stays for MP2 but becomes 128000 for an engine limited to 192000.
  int64_t rate = audioBitsPerSecond >= 64000 && audioBitsPerSecond <= highest ? audioBitsPerSecond : 128000;
  // Comes after the fallback so that it lifts that too: six-channel AC-3 asked at 32000 goes to
  // 128000 and then to 384000.
  if (ac3 && channels > 2) rate = std::max<int64_t>(rate, 384000);
  return wholeKilobits(rate);
}

EncoderWords encoderWords(const StreamCodecs& codecs, const QString& frameRateText) {
  EncoderWords result;
  // Without an audio codec the audio fields stay empty. The returned audio engine is dropped, as
  // the result has a field only for the video one.
  if (!codecs.audio.isEmpty()) {
    chooseEncoder(findAudioName(codecs.audio), codecs.audio, frameRateText, result.audioCodec, result.audioWords,
                  result);
  }
  result.video =
      chooseEncoder(findVideoName(codecs.video), codecs.video, frameRateText, result.videoCodec, result.videoWords, result);
  // Added after the encoder's own switches and looked up by the engine, not by the encoder
  // written, so a variant with an empty engine is looked up under an empty name.
  result.videoWords << switchesOf(speedWordsOf(result.video));
  return result;
}

}  // namespace ferrowind
