#include "conversion/OptionBuilder.h"

#include "common/NumberText.h"
#include "common/Rounding.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace ferrowind {
namespace {

const QString kSmartFit = QStringLiteral("Smart Fit");

// "-1", "Smart Fit" and the panel's "Default" (profiles without an encoder
// list) all leave the choice to the container.
bool isUnsetEncoder(const QString& encoder) {
  return encoder.isEmpty() || encoder == QLatin1String("-1") || encoder == kSmartFit ||
         encoder.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

QString decimal(int64_t value) { return QString::number(value); }

QString beforeParenthesis(const QString& codec) {
  const int open = codec.indexOf(QLatin1Char('('));
  return open < 0 ? codec : codec.left(open);
}

int64_t half(int64_t x) { return x / 2; }
int64_t even(int64_t x) { return 2 * half(x); }

bool suffixIsOneOf(const QString& suffix, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (suffix == QLatin1String(name)) return true;
  }
  return false;
}

// Whole names: a missing extension must not pass for a disc format.
bool isDiscSuffix(const QString& suffix) { return suffixIsOneOf(suffix, {".vcd", ".svcd", ".dvd"}); }

// |x| for a rounded value that may stand for an undefined result (INT64_MIN).
int64_t magnitude(int64_t x) { return x == INT64_MIN ? 0 : std::llabs(x); }

// The aspect name's ratio for DVD titles: "TV(4:3)" and "HDTV(16:9)".
QString titleAspectRatio(int aspectCode) {
  if (aspectCode == DVD_ASPECT_4_3) return QStringLiteral("4:3");
  if (aspectCode == DVD_ASPECT_16_9) return QStringLiteral("16:9");
  return QString();
}

struct Working {
  QString options;
  QStringList filters;
  QString suffix;
  QString defaultVideo;
  QString defaultAudio;
  QString videoCodec;
  QString audioCodec;
  QString channelText;
  QString sampleRateText;
  QString frameRateText;
  QString sizeText;
  QString aspectText;
  int targetWidth = 0;
  int targetHeight = 0;
  int normWidth = 0;
  int normHeight = 0;
  bool forceScale = false;
  bool fixedFrame = false;
  int sourceWidth = 0;   // after the crop
  int sourceHeight = 0;

  void word(const QString& text) { options += QLatin1Char(' ') + text; }
};

QString padFilter(int64_t width, int64_t height, int64_t left, int64_t top) {
  return QStringLiteral("pad=%1:%2:%3:%4:black").arg(width).arg(height).arg(left).arg(top);
}
QString sideBars(int64_t j, int w, int h) { return padFilter(w + 2 * j, h, j, 0); }
QString topBottomBars(int64_t j, int w, int h) { return padFilter(w, h + 2 * j, 0, j); }

double displayAspect(const TDVDItem& item, int sw, int sh) {
  if (item.TitleInfo.AspectCode == DVD_ASPECT_4_3) return 4.0 / 3.0;
  if (item.TitleInfo.AspectCode == DVD_ASPECT_16_9) return 16.0 / 9.0;
  double value = 0;
  if (parseLeadingNumber(item.SourceAspectText, &value) && value != 0) return value;
  return double(sw) / double(sh);
}

void letterbox(const TDVDItem& item, Working& w) {
  const int w0 = item.SourceWidth;
  const int h0 = item.SourceHeight;
  const int sw = w.sourceWidth;
  const int sh = w.sourceHeight;
  const double tar = double(w.targetWidth) / double(w.targetHeight);
  const double dar = displayAspect(item, sw, sh);
  int64_t j = 0;
  QString bars;

  w.aspectText = numberToText(tar);
  if (w.fixedFrame && item.CropEnabled) {
    const bool discFormat = w.suffix.contains(QLatin1String("vcd")) ||
                            w.suffix.contains(QLatin1String("dvd")) ||
                            w.suffix.contains(QLatin1String("vob"));
    w.aspectText = discFormat ? QString() : numberToText(dar);
    if (sw < sh) {
      const int64_t x = roundToInt64(sh * dar / tar - sw);
      j = even(half(magnitude(x)));
      bars = sideBars(j, sw, sh);
    } else {
      const int64_t x = roundToInt64(sw / dar * tar - sh);
      j = even(half(magnitude(x)));
      bars = topBottomBars(j, sw, sh);
    }
  } else if (w.fixedFrame) {
    const double nh = w.normHeight;
    const double wPrime = roundHalfEven(nh * dar);
    const double hPrime = roundHalfEven(nh / (wPrime / dar) * nh);
    const int64_t r = roundToInt64(hPrime / (nh / (wPrime / tar)));
    j = even(half(r - w.normHeight));
    // The pad works on the norm frame, so the picture is brought to it first;
    // a larger source would otherwise not fit inside the pad.
    if (j > 0) {
      bars = QStringLiteral("scale=%1:%2,").arg(w.normWidth).arg(w.normHeight) +
             topBottomBars(j, w.normWidth, w.normHeight);
    }
  } else if (sw > sh) {
    if (roundToInt64(w.targetWidth / dar) > w.targetHeight) {
      const int64_t x = roundToInt64(sw / dar * tar) - sw;
      j = even(half(x));
      bars = sideBars(j, sw, sh);
    } else {
      const int64_t x = roundToInt64(sh * dar / tar) - sh;
      j = even(half(x));
      bars = topBottomBars(j, sw, sh);
    }
  } else {
    const double k = dar - double(w0) / double(h0) + 1;
    const int64_t y = roundToInt64((tar * sh - k * sw) / k / 2);
    j = even(y);
    bars = sideBars(j, sw, sh);
  }
  if (j > 0) w.filters << bars;
}

// The factor of the source's bit rate that a bit rate following the source's gets.
double smartFitFactor(const TDVDItem& item, const QString& suffix) {
  const QString& encoder = item.VideoEncoder;
  const bool unset = isUnsetEncoder(encoder);
  const bool h264Encoder = encoder == QLatin1String("H264") || encoder == QLatin1String("AVC1");
  const QString& sourceCodec = item.SourceVideoCodec;
  if (sourceCodec.contains(QLatin1String("h264")) || sourceCodec.contains(QLatin1String("avc"))) {
    if ((unset || h264Encoder) && !suffixIsOneOf(suffix, {".mpg", ".asf", ".wmv", ".avi"})) return 1;
    if (suffix == QLatin1String(".avi") && encoder == QLatin1String("H264")) return 1;
    return 2;
  }
  const bool keepsMore = h264Encoder || suffix == QLatin1String(".mkv") ||
                         (suffixIsOneOf(suffix, {".mp4", ".m4v", ".mov"}) && unset);
  const QString sourceExtension = item.SourceExtension.toUpper();
  if (sourceExtension == QLatin1String("RMVB") || sourceExtension == QLatin1String("RM")) {
    return keepsMore ? 2 : 4;
  }
  return keepsMore ? 0.5 : 1;
}

QString multichannelText(const TDVDItem& item, const QString& defaultAudio) {
  QString encoder = isUnsetEncoder(item.AudioEncoder) ? defaultAudio : item.AudioEncoder;
  encoder = encoder.toLower();
  if (encoder.contains(QLatin1String("ac3"))) encoder = QStringLiteral("ac3");
  if (encoder.contains(QLatin1String("aac"))) encoder = QStringLiteral("aac");
  return (encoder == QLatin1String("ac3") || encoder == QLatin1String("aac")) ? QStringLiteral("6")
                                                                               : QStringLiteral("2");
}

QString channelText(const TDVDItem& item, const QString& defaultAudio) {
  if (item.ChannelCount < 1) {
    if (item.SourceChannels > 2) return multichannelText(item, defaultAudio);
    if (item.SourceChannels == 1 || item.SourceChannels == 2) return decimal(item.SourceChannels);
    return QString();
  }
  if (item.ChannelCount <= 2) return decimal(item.ChannelCount);
  return multichannelText(item, defaultAudio);
}

QString frameRateText(const TDVDItem& item) {
  if (item.FrameRate > 0) return numberToText(item.FrameRate);
  const double s = item.SourceFrameRate;
  if (s < 12 || s >= 30) return QStringLiteral("23.976");
  return numberToText(std::trunc(s * 100) / 100);
}

QString videoRateWord(const TDVDItem& item, const BuildContext& context, const QString& suffix) {
  if (context.VbrChecked) {
    static const double kQuality[] = {0.01, 4, 100};
    const int position = context.VbrValue < 0 ? 0 : (context.VbrValue > 2 ? 2 : context.VbrValue);
    return QStringLiteral("-qscale ") + numberToText(kQuality[position]) + QLatin1Char(' ');
  }
  auto kilo = [](int64_t bitsPerSecond) {
    return QStringLiteral("-b:v ") + decimal(divTruncate(bitsPerSecond, 1000)) + QLatin1Char('k');
  };
  if (item.VideoBitrate > 0) return kilo(item.VideoBitrate);
  if (context.DvdMode) {
    if (item.VideoEncoder == QLatin1String("H264") || item.VideoEncoder == QLatin1String("AVC1")) {
      return kilo(3000000);
    }
    return kilo(roundToInt64(item.SourceBitrate * 0.8));
  }
  return kilo(roundToInt64(item.SourceBitrate * smartFitFactor(item, suffix)));
}

bool cropApplies(const TDVDItem& item) {
  return item.CropEnabled && (item.CropTop > 0 || item.CropBottom < item.SourceHeight ||
                              item.CropLeft > 0 || item.CropRight < item.SourceWidth);
}

// What each container demands of the words, codecs and frame.
void applyContainerRules(const TDVDItem& item, const BuildContext& context,
                         const EncoderLookup& lookup, Working& w) {
  const QString aacEncoder =
      lookup.hasEncoder(QStringLiteral("libfaac")) ? QStringLiteral("libfaac") : QStringLiteral("aac");
  auto setVideo = [&](const QString& codec) {
    if (w.videoCodec != QLatin1String("copy")) w.videoCodec = codec;
  };
  auto setAudio = [&](const QString& codec) {
    if (w.audioCodec != QLatin1String("copy")) w.audioCodec = codec;
  };
  auto setFrame = [&](int width, int height) {
    w.sizeText = QStringLiteral("%1x%2").arg(width).arg(height);
    w.targetWidth = width;
    w.targetHeight = height;
    w.forceScale = true;
  };
  const QString& s = w.suffix;

  if (s == QLatin1String(".flv") || s == QLatin1String(".swf")) {
    if (!suffixIsOneOf(w.sampleRateText, {"11025", "22050", "44100"})) {
      w.sampleRateText = QStringLiteral("44100");
    }
  } else if (s == QLatin1String(".ogg")) {
    setAudio(QStringLiteral("libvorbis"));
    setVideo(QStringLiteral("libtheora"));
  } else if (s == QLatin1String(".psp")) {
    w.word(QStringLiteral("-f psp"));
    setVideo(QStringLiteral("mpeg4"));
    setAudio(aacEncoder);
    setFrame(320, 240);
    w.sampleRateText = QStringLiteral("24000");
    w.frameRateText = QStringLiteral("15000/1001");
    w.suffix = QStringLiteral("_psp.mp4");
  } else if (s == QLatin1String(".ipod")) {
    setVideo(QStringLiteral("mpeg4"));
    setAudio(aacEncoder);
    setFrame(320, 240);
    if (w.frameRateText.isEmpty()) w.frameRateText = QStringLiteral("15000/1001");
    w.suffix = QStringLiteral("_ipod.mp4");
  } else if (s == QLatin1String(".mp4")) {
    setAudio(aacEncoder);
    if (w.videoCodec.isEmpty()) w.videoCodec = QStringLiteral("libx264");
  } else if (s == QLatin1String(".m4v")) {
    setAudio(aacEncoder);
  } else if (s == QLatin1String(".mov")) {
    if (context.AudioEncoderPosition == 0) setAudio(aacEncoder);
  } else if (s == QLatin1String(".rm10")) {
    setVideo(QStringLiteral("rv10"));
    w.suffix = QStringLiteral("_rv10.rm");
  } else if (s == QLatin1String(".rm")) {
    setVideo(QStringLiteral("rv20"));
    w.suffix = QStringLiteral("_rv20.rm");
  } else if (s == QLatin1String(".webm")) {
    w.word(QStringLiteral("-f webm"));
    setVideo(QStringLiteral("libvpx"));
    setAudio(QStringLiteral("libvorbis"));
  } else if (s == QLatin1String(".wmv")) {
    setVideo(QStringLiteral("wmv2"));
    setAudio(QStringLiteral("wmav2"));
  } else if (s == QLatin1String(".mkv")) {
    setVideo(QStringLiteral("libx264"));
  } else if (s == QLatin1String(".wma")) {
    w.word(QStringLiteral("-vn"));
    setAudio(QStringLiteral("wmav2"));
  } else if (s == QLatin1String(".3gp") || s == QLatin1String(".3g2")) {
    w.channelText = QStringLiteral("1");
    w.sampleRateText = QStringLiteral("8000");
    w.word(QStringLiteral("-b:a 12.2k"));
  } else if (s == QLatin1String(".dv")) {
    // The DV muxer takes only its two broadcast rates, so the source's rate
    // cannot pass through: the 480-line frame is NTSC, any other PAL.
    w.frameRateText = item.OutputHeight == 480 ? QStringLiteral("30000/1001") : QStringLiteral("25");
  } else if (isDiscSuffix(s)) {
    w.frameRateText.clear();
    w.fixedFrame = true;
    w.forceScale = true;
    QString target = s == QLatin1String(".vcd")    ? QStringLiteral("vcd")
                     : s == QLatin1String(".svcd") ? QStringLiteral("svcd")
                                                   : QStringLiteral("dvd");
    // The DVD muxer refuses AAC; AC-3 is what DVD players expect.
    if (target == QLatin1String("dvd") && w.audioCodec == QLatin1String("mp2")) {
      w.audioCodec = QStringLiteral("ac3");
    }
    const bool vcd = target == QLatin1String("vcd");
    const bool dvd = target == QLatin1String("dvd");
    if (context.Norm == 1) {
      if (vcd) w.normWidth = 352, w.normHeight = 288;
      if (dvd) w.normWidth = 720, w.normHeight = 576;
      target = QStringLiteral("pal-") + target;
    } else if (context.Norm == 2) {
      if (vcd) w.normWidth = 352, w.normHeight = 240;
      if (dvd) w.normWidth = 720, w.normHeight = 480;
      target = QStringLiteral("ntsc-") + target;
    }
    if (w.normWidth > 0) {
      w.targetWidth = w.normWidth;
      w.targetHeight = w.normHeight;
    }
    w.word(QStringLiteral("-target ") + target);
  } else if (s == QLatin1String(".vob")) {
    w.frameRateText.clear();
    w.fixedFrame = true;
    QString target = QStringLiteral("dvd");
    if (w.audioCodec == QLatin1String("mp2")) w.audioCodec = QStringLiteral("ac3");
    if (context.Norm == 1) {
      w.normWidth = 720, w.normHeight = 576;
      target = QStringLiteral("pal-") + target;
    } else if (context.Norm == 2) {
      w.normWidth = 720, w.normHeight = 480;
      target = QStringLiteral("ntsc-") + target;
    }
    w.word(QStringLiteral("-target ") + target);
    if (item.SourceWidth == w.targetWidth && item.SourceHeight == w.targetHeight) {
      w.forceScale = false;
      w.fixedFrame = false;
    }
  }
}

}  // namespace

QString normTextAt(int norm) {
  static const char* const kNorms[] = {"Auto", "PAL", "NTSC"};
  return (norm >= 0 && norm <= 2) ? QString::fromLatin1(kNorms[norm]) : QString();
}

TInputOptions buildInputOptions(const TDVDItem& item) {
  TInputOptions input;
  input.FileName = item.SourcePath;
  // Whole words only: an extension-less file or a fragment such as "mp" is no
  // audio source.
  static const QStringList kAudioExtensions = QStringLiteral("aac ac3 mp2 mp3 wav wma mka au aiff flac")
                                                  .split(QLatin1Char(' '));
  const QString extension = QFileInfo(item.SourcePath).suffix().toLower();
  if (!extension.isEmpty() && kAudioExtensions.contains(extension)) {
    input.Options += QStringLiteral(" -vn");
  }
  input.Options += QStringLiteral(" -ss ") + numberToText(item.TrimStart / 1000000.0);
  return input;
}

QString freeOutputName(const QString& folder, const QString& baseName, const QString& suffix) {
  QString name = folder + baseName + suffix;
  for (int k = 1; QFileInfo::exists(name); ++k) {
    name = folder + baseName + QStringLiteral("_(new_%1)").arg(k) + suffix;
  }
  return name;
}

TOutputOptions buildOutputOptions(TDVDItem& item, const BuildContext& context,
                                  const EncoderLookup& lookup, ThreadDemand& demand) {
  TOutputOptions output;
  Working w;

  // Sizes that keep the source's become the source's; encoder names compare upper case.
  if (item.OutputWidth == -1) item.OutputWidth = item.SourceWidth;
  if (item.OutputHeight == -1) item.OutputHeight = item.SourceHeight;
  if (item.VideoEncoder != kSmartFit) item.VideoEncoder = item.VideoEncoder.toUpper();
  if (item.AudioEncoder != kSmartFit) item.AudioEncoder = item.AudioEncoder.toUpper();
  const bool hasVideo = item.OutputWidth + item.OutputHeight > 0;

  // What the container would pick by itself.
  w.suffix = item.Extension.toLower();
  w.defaultVideo = lookup.defaultEncoder(w.suffix, StreamKind::Video);
  w.defaultAudio = lookup.defaultEncoder(w.suffix, StreamKind::Audio);

  // Channel, volume, sample-rate, size, frame-rate and aspect texts.
  w.channelText = channelText(item, w.defaultAudio);
  if (item.Volume != -1) w.word(QStringLiteral("-vol ") + decimal(item.Volume));
  w.sampleRateText = decimal(item.SampleRate > 0 ? item.SampleRate : item.SourceSampleRate);
  if (item.OutputWidth > 0 && item.OutputHeight > 0) {
    w.sizeText = QStringLiteral("%1x%2").arg(item.OutputWidth).arg(item.OutputHeight);
    w.targetWidth = item.OutputWidth;
    w.targetHeight = item.OutputHeight;
  }
  if (hasVideo) w.frameRateText = frameRateText(item);
  w.aspectText = (item.AspectText.isEmpty() || item.AspectText == QLatin1String("Auto"))
                     ? item.SourceAspectText
                     : item.AspectText;

  // Video and audio bit rates.
  if (hasVideo) w.word(videoRateWord(item, context, w.suffix));
  if (item.AudioBitrate >= 64000 && item.AudioBitrate <= 192000) {
    w.word(QStringLiteral("-b:a ") + decimal(divTruncate(item.AudioBitrate, 1000)) + QLatin1Char('k'));
  } else {
    w.word(QStringLiteral("-b:a 128k"));
  }

  // Unset encoders become empty; the rest name codecs in lower case.
  if (isUnsetEncoder(item.VideoEncoder)) item.VideoEncoder.clear();
  if (isUnsetEncoder(item.AudioEncoder)) item.AudioEncoder.clear();
  item.VideoEncoder = item.VideoEncoder.toLower();
  item.AudioEncoder = item.AudioEncoder.toLower();
  if (!item.VideoEncoder.isEmpty()) {
    w.videoCodec = item.VideoEncoder;
    w.defaultVideo = item.VideoEncoder;
  }
  item.HasEffects = item.hasAnyEffect();

  // Video copy when nothing changes the picture; an applied crop changes it as much
  // as an effect does.
  const QString sameContainerSuffix = QLatin1Char('.') + item.SourceExtension.toLower();
  if (!item.HasEffects && !cropApplies(item) &&
      (item.VideoBitrate == -1 || item.VideoBitrate == item.SourceBitrate) &&
      (item.FrameRate < 0 || item.FrameRate == item.SourceFrameRate) &&
      item.OutputWidth == item.SourceWidth && item.OutputHeight == item.SourceHeight) {
    const QString n = beforeParenthesis(item.SourceVideoCodec);
    if (n == w.defaultVideo ||
        lookup.defaultEncoder(QStringLiteral("aaa.") + n, StreamKind::Video) == w.defaultVideo) {
      w.videoCodec = QStringLiteral("copy");
    }
    if (sameContainerSuffix == w.suffix && item.VideoEncoder.isEmpty()) {
      w.videoCodec = QStringLiteral("copy");
    }
  }

  // The audio codec.
  if (!item.AudioEncoder.isEmpty()) {
    w.audioCodec = item.AudioEncoder;
    w.defaultAudio = item.AudioEncoder;
  } else if (w.suffix == QLatin1String(".mkv")) {
    w.audioCodec = w.defaultAudio = QStringLiteral("ac3");
  }

  // Audio copy when nothing changes the sound.
  if ((item.AudioBitrate == -1 || item.AudioBitrate == item.SourceAudioBitrate) &&
      (item.ChannelCount == -1 || item.ChannelCount == item.SourceChannels) &&
      (item.SampleRate == -1 || item.SampleRate == item.SourceSampleRate)) {
    const QString n = beforeParenthesis(item.SourceAudioCodec);
    if (n == QLatin1String("ac3") && w.audioCodec.isEmpty() && w.suffix == QLatin1String(".mp4")) {
      w.defaultAudio = QStringLiteral("ac3");
    }
    if (n == w.defaultAudio ||
        lookup.defaultEncoder(QStringLiteral("aaa.") + n, StreamKind::Audio) == w.defaultAudio) {
      w.audioCodec = QStringLiteral("copy");
    }
    if (sameContainerSuffix == w.suffix && item.VideoEncoder.isEmpty()) {
      w.audioCodec = QStringLiteral("copy");
    }
  }

  // Container demands, then the channel, rate and frame-rate words.
  applyContainerRules(item, context, lookup, w);
  if (!w.channelText.isEmpty()) w.word(QStringLiteral("-ac ") + w.channelText);
  if (!w.sampleRateText.isEmpty()) w.word(QStringLiteral("-ar ") + w.sampleRateText);
  if (!w.frameRateText.isEmpty()) w.word(QStringLiteral("-r ") + w.frameRateText);

  // Audio codec names as the engine knows them.
  if (w.audioCodec == QLatin1String("dts")) w.audioCodec = QStringLiteral("dca");
  if (w.audioCodec == QLatin1String("mp3")) w.audioCodec = QStringLiteral("libmp3lame");
  if (!w.audioCodec.isEmpty()) w.word(QStringLiteral("-c:a ") + w.audioCodec);
  if (w.audioCodec == QLatin1String("aac")) w.word(QStringLiteral("-astrict experimental"));

  // Video codec names as the engine knows them.
  if (w.videoCodec == QLatin1String("xvid")) w.videoCodec = QStringLiteral("libxvid");
  if (w.videoCodec == QLatin1String("x264") || w.videoCodec == QLatin1String("h264") ||
      w.videoCodec == QLatin1String("avc1")) {
    w.videoCodec = QStringLiteral("libx264");
  }
  if (w.videoCodec == QLatin1String("divx")) {
    w.videoCodec.clear();
    w.word(QStringLiteral("-c:v mpeg4 -tag:v DIVX -vstrict unofficial"));
    if (w.frameRateText.isEmpty()) w.word(QStringLiteral("-r 15000/1001"));
  }
  if (!w.videoCodec.isEmpty()) w.word(QStringLiteral("-c:v ") + w.videoCodec);

  // Disc formats are written as norm-named MPEG files.
  if (isDiscSuffix(w.suffix)) {
    w.suffix = QLatin1Char('_') + context.NormText.toLower() + QLatin1Char('_') + w.suffix.mid(1) +
               QStringLiteral(".mpg");
  }

  // Crop.
  w.sourceWidth = item.SourceWidth;
  w.sourceHeight = item.SourceHeight;
  if (cropApplies(item)) {
    const int cropWidth = item.CropRight - item.CropLeft;
    const int cropHeight = item.CropBottom - item.CropTop;
    w.filters << QStringLiteral("crop=%1:%2:%3:%4")
                     .arg(cropWidth)
                     .arg(cropHeight)
                     .arg(item.CropLeft)
                     .arg(item.CropTop);
    w.sourceWidth = cropWidth;
    w.sourceHeight = cropHeight;
    w.forceScale = true;
  }

  // Frame shape. A disc format without a norm frame keeps the size its -target preset
  // gives, so it gets neither bars nor a scale of its own.
  if (!hasVideo) {
    w.word(QStringLiteral("-vn "));
  } else if (w.fixedFrame && w.normWidth == 0) {
    w.sizeText.clear();
    w.targetWidth = w.targetHeight = 0;
  } else if (w.sourceWidth != w.targetWidth || w.sourceHeight != w.targetHeight || w.forceScale ||
             suffixIsOneOf(w.suffix, {".wmv", ".asf", ".avi"})) {
    letterbox(item, w);
    if (w.targetWidth > 0 && w.targetHeight > 0) {
      w.sizeText = QStringLiteral("%1x%2").arg(w.targetWidth).arg(w.targetHeight);
    }
  }

  // Display aspect: a DVD title's own, else the chosen or the source's.
  const QString titleRatio = titleAspectRatio(item.TitleInfo.AspectCode);
  if (!titleRatio.isEmpty() && !item.CropEnabled && item.OutputWidth == item.SourceWidth &&
      item.OutputHeight == item.SourceHeight) {
    w.word(QStringLiteral("-aspect ") + titleRatio);
  } else if (!w.aspectText.isEmpty()) {
    w.word(QStringLiteral("-aspect ") + w.aspectText);
  }

  // Scale filter and the output file.
  if (!w.sizeText.isEmpty()) {
    w.filters << QStringLiteral("scale=") + QString(w.sizeText).replace(QLatin1Char('x'), QLatin1Char(':'));
  }
  QString folder = context.OutputFolder;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  output.FileName = freeOutputName(folder, QFileInfo(item.OutputFileName).completeBaseName(), w.suffix);
  output.Join = context.Merge;

  // Duration and subtitles.
  w.word(QStringLiteral("-t ") + numberToText((item.TrimEnd - item.TrimStart) / 1000000.0));
  if (!context.DvdMode) {
    if (item.SubtitleChoice == 1) {
      w.word(QStringLiteral("-sn"));
    } else if (w.suffix == QLatin1String(".mkv")) {
      w.word(QStringLiteral("-c:s copy"));
    }
  }

  // The filter chain. A copied stream cannot be filtered, and copy already means the
  // picture stays as it is.
  if (!w.filters.isEmpty() && w.videoCodec != QLatin1String("copy")) {
    w.word(QStringLiteral("-vf \"") + w.filters.join(QLatin1Char(',')) + QLatin1Char('"'));
  }

  // Encoder threads, and what they ask of the machine.
  const int processors = context.Processors;
  if (w.videoCodec == QLatin1String("libx264") && processors > 1) {
    w.word(QStringLiteral("-threads ") + decimal(processors));
    demand.threads += processors;
  }
  if (suffixIsOneOf(w.suffix, {".mkv", ".mov", ".m4v"}) && w.videoCodec != QLatin1String("mpeg4")) {
    demand.threads += processors;
  }

  // Effect hooks: the effects run on the smaller of the two pictures.
  if (item.HasEffects && hasVideo) {
    if (int64_t(item.SourceWidth) * item.SourceHeight < int64_t(item.OutputWidth) * item.OutputHeight) {
      output.VideoInputHook = true;
    } else {
      output.VideoOutputHook = true;
    }
  }

  output.Options = w.options;
  return output;
}

}  // namespace ferrowind
