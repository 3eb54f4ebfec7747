#include "conversion/OptionBuilder.h"

#include "common/NumberText.h"
#include "conversion/CodecChoice.h"
#include "conversion/ContainerRules.h"
#include "conversion/DvdTitleOptions.h"
#include "conversion/DeviceVideo.h"
#include "conversion/EncoderNames.h"
#include "conversion/FrameGeometry.h"
#include "conversion/ItemEffects.h"
#include "conversion/NormChoice.h"
#include "conversion/OutputName.h"
#include "conversion/RateText.h"
#include "conversion/StoredPictureWork.h"
#include "conversion/TrackPlan.h"
#include "dvdtitles/DvdInputText.h"
#include "dvdtitles/DvdTitleTracks.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ferrowind {
namespace {

QString decimal(int64_t value) { return QString::number(value); }

QString multichannelText(const TDVDItem& item, const QString& defaultAudio) {
  QString encoder = isUnsetEncoder(item.AudioEncoder) ? defaultAudio : item.AudioEncoder;
  encoder = encoder.toLower();
  // Lossless sound keeps every channel it was given.
  if (encoder == QLatin1String("flac") || encoder == QLatin1String("alac") || encoder.startsWith(QLatin1String("pcm"))) {
    return decimal(item.ChannelCount > 2 ? item.ChannelCount : item.SourceChannels);
  }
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

// Written as exact fractions: "29.97" read as 2997/100 drifts from the
// 30000/1001 players expect, and a source's rate cut to two decimals drifts
// from its own timestamps.
QString frameRateText(const TDVDItem& item) {
  if (item.FrameRate > 0) return exactRateText(item.FrameRate);
  const QString titleRate = exactTitleRateText(item);
  if (!titleRate.isEmpty()) return titleRate;
  const double s = item.SourceFrameRate;
  if (s < 12 || s >= 30) return exactRateText(23.976);
  return exactRateText(s);
}

// Sizes that keep the source's become the source's; encoder names compare
// upper case until the codecs are chosen.
void settleSizesAndEncoderCase(TDVDItem& item) {
  if (item.OutputWidth == -1) item.OutputWidth = item.SourceWidth;
  if (item.OutputHeight == -1) item.OutputHeight = item.SourceHeight;
  if (item.VideoEncoder != kSmartFit) item.VideoEncoder = item.VideoEncoder.toUpper();
  if (item.AudioEncoder != kSmartFit) item.AudioEncoder = item.AudioEncoder.toUpper();
}

QString outputSuffix(const ContainerRule& rule, const QString& suffix, const BuildContext& context) {
  const QString written = rule.outputSuffix ? QString::fromLatin1(rule.outputSuffix) : suffix;
  if (!rule.normNamedMpeg) return written;
  return QLatin1Char('_') + context.NormText.toLower() + QLatin1Char('_') + written.mid(1) +
         QStringLiteral(".mpg");
}

QString outputFolderOf(const BuildContext& context) {
  QString folder = context.OutputFolder;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

// A merged output's frame: a -target preset's norm frame, else the size the
// last row or its container asks, else, where the row keeps its source's size,
// the first input's frame.
FrameSize mergedFrame(const ContainerRule& rule, const ContainerWork& work, bool rowKeepsSourceSize,
                      const BuildContext& context) {
  if (work.fixedFrame && work.norm.isSet()) return work.norm;
  if (rowKeepsSourceSize && !rule.frame.isSet() && context.MergeFirstFrame.isSet()) return context.MergeFirstFrame;
  return work.target;
}

// The rate a frame-rate text stands for ("25", "30000/1001"); 0 for none.
double rateOf(const QString& text) {
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  if (slash < 0) return text.toDouble();
  const double denominator = text.mid(slash + 1).toDouble();
  return denominator > 0 ? text.left(slash).toDouble() / denominator : 0;
}

// Tags that name the source's own container (an MP4's brands) mean nothing
// in another container, where they would be copied as plain text.
constexpr const char* kSourceContainerTags = "-metadata major_brand= -metadata minor_version= -metadata compatible_brands=";

bool isMp4FamilyName(const QString& extension) {
  static const QStringList kFamily = QStringLiteral("mp4 m4v m4a mov 3gp 3g2").split(QLatin1Char(' '));
  return kFamily.contains(extension.toLower());
}

QString optionText(const QStringList& words) {
  QString text;
  for (const QString& word : words) text += QLatin1Char(' ') + word;
  return text;
}

bool isDvdTitleItem(const TDVDItem& item) { return item.TitleNumber > 0; }

void takeTrackPlan(const TrackPlan& plan, TOutputOptions& output) {
  if (!plan.chosen) return;
  output.TracksChosen = true;
  output.TrackRefusal = plan.refusal;
  output.TrackNotes = plan.notes;
  for (const PlannedTrack& track : plan.audio) {
    output.Tracks.push_back(OutputTrack{OutputTrack::Kind::Audio, track.streamIndex, 0, track.codec, {},
                                        track.language, track.title, track.isDefault, track.forced});
  }
  for (const PlannedTrack& track : plan.subtitles) {
    output.Tracks.push_back(OutputTrack{OutputTrack::Kind::Subtitle, track.streamIndex, 0, track.codec, {},
                                        track.language, track.title, track.isDefault, track.forced});
  }
  if (plan.burn.number > 0) output.Burn = SubtitleBurn{plan.burn.number - 1, plan.burn.picture};
}

// A title's tracks are named by their ids in its program stream; its
// subpictures are kept as they are (VobSub); the subtitle burnt in is
// SubtitleChoice's.
void takeTitleTrackPlan(TrackPlan plan, TOutputOptions& output) {
  plan.burn = {};
  takeTrackPlan(plan, output);
  for (OutputTrack& track : output.Tracks) track.streamId = demuxerStreamId(track.inputStream);
}

}  // namespace

TInputOptions buildInputOptions(const TDVDItem& item) {
  TInputOptions input;
  input.FileName = item.SourcePath;
  // Whole words only: an extension-less file or a fragment such as "mp" is no
  // audio source.
  static const QStringList kAudioExtensions = QStringLiteral("aac ac3 mp2 mp3 wav wma mka au aiff flac")
                                                  .split(QLatin1Char(' '));
  const QString extension = QFileInfo(item.SourcePath).suffix().toLower();
  if (item.isSoundOnly() || (!extension.isEmpty() && kAudioExtensions.contains(extension))) {
    input.Options += QStringLiteral(" -vn");
  }
  input.Options += QStringLiteral(" -ss ") + numberToText(item.TrimStart / 1000000.0);
  input.Options += dvdPaletteWords(item);
  // Only the entries marked forced are drawn: a title's subpictures, a file's
  // burnt picture subtitles (its text ones carry no such mark).
  if (item.ForcedSubtitlesOnly && (item.TitleNumber > 0 ? item.SubtitleId > 0 : item.BurnSubtitle > 0)) {
    input.Options += QStringLiteral(" -forced_subs_only 1");
  }
  input.SourceFilters = toneMapChain(item.SourcePicture);
  return input;
}

QString plannedOutputFile(const TDVDItem& item, const BuildContext& context) {
  const QString suffix = item.Extension.toLower();
  return freeOutputName(outputFolderOf(context), QFileInfo(item.OutputFileName).completeBaseName(),
                        outputSuffix(containerRule(suffix), suffix, context));
}

TOutputOptions buildOutputOptions(TDVDItem& item, const BuildContext& context,
                                  const EncoderLookup& lookup, ThreadDemand& demand) {
  const bool rowKeepsSourceSize = item.OutputWidth == -1 || item.OutputHeight == -1 ||
                                  (item.OutputWidth == item.SourceWidth && item.OutputHeight == item.SourceHeight);
  settleSizesAndEncoderCase(item);
  // A sound source gets no picture from a video profile: the output holds its sound alone.
  const bool hasVideo = !item.isSoundOnly() && item.OutputWidth + item.OutputHeight > 0;
  const QString suffix = item.Extension.toLower();
  const ContainerRule& rule = containerRule(suffix);
  QStringList words;
  ContainerWork work;
  work.suffix = suffix;

  // Channel, volume, sample-rate, size and frame-rate texts; the rate words.
  work.channelText = channelText(item, containerDefaults(suffix, lookup).audio);
  if (item.Volume != -1) words << QStringLiteral("-vol ") + decimal(item.Volume);
  work.sampleRateText = decimal(item.SampleRate > 0 ? item.SampleRate : item.SourceSampleRate);
  if (item.OutputWidth > 0 && item.OutputHeight > 0) {
    work.scale = work.target = FrameSize{item.OutputWidth, item.OutputHeight};
  }
  if (hasVideo) work.frameRateText = frameRateText(item);
  // The rate words need the encoders, known only below.
  const qsizetype videoRateAt = words.size();

  // The item keeps the encoder names it asked for, in lower case.
  item.VideoEncoder = askedEncoder(item.VideoEncoder);
  item.AudioEncoder = askedEncoder(item.AudioEncoder);
  item.HasEffects = item.hasAnyEffect();
  const StreamCodecs chosen = chooseStreamCodecs(item, lookup);
  work.videoCodec = chosen.video;
  work.audioCodec = chosen.audio;

  // Container demands, then the channel, rate, frame-rate and codec words.
  // A merged output takes the norm of its first input.
  const double normRate =
      context.Merge && context.MergeFirstFrameRate > 0 ? context.MergeFirstFrameRate : item.SourceFrameRate;
  const ContainerFacts facts{
      lookup.hasEncoder(QStringLiteral("libfaac")) ? QStringLiteral("libfaac") : QStringLiteral("aac"),
      rule.target ? effectiveNorm(context.Norm, normRate) : context.Norm, context.AudioEncoderPosition,
      FrameSize{item.SourceWidth, item.SourceHeight}, item.OutputHeight, containerDefaults(suffix, lookup).audio};
  words << applyContainerRule(rule, facts, work);
  const QString audioEngine =
      audioEngineOf(work.audioCodec.isEmpty() ? containerDefaults(suffix, lookup).audio : work.audioCodec);
  // AC-3 players and discs expect 48 kHz.
  if (audioEngine == QLatin1String("ac3") && !work.sampleRateText.isEmpty()) work.sampleRateText = QStringLiteral("48000");
  if (!work.channelText.isEmpty()) words << QStringLiteral("-ac ") + work.channelText;
  if (!work.sampleRateText.isEmpty()) words << QStringLiteral("-ar ") + work.sampleRateText;
  if (!work.frameRateText.isEmpty()) words << QStringLiteral("-r ") + work.frameRateText;
  const EncoderWords encoder = encoderWords({work.videoCodec, work.audioCodec}, work.frameRateText);
  words << encoder.words;
  if (rule.hevcTag && encoder.video == QLatin1String("libx265")) {
    words << QStringLiteral("-tag:v ") + QLatin1String(rule.hevcTag);
  }
  // A deep or HDR picture is written with 8 bits, as the profiles' devices play it.
  const bool convertsPicture = hasVideo && encoder.video != QLatin1String("copy");
  words.insert(videoRateAt, audioRateWord(item.AudioBitrate, audioEngine, work.channelText.toInt()));
  if (hasVideo) {
    const QString engine = encoder.video.isEmpty() ? containerDefaults(suffix, lookup).video : encoder.video;
    words.insert(videoRateAt, videoRateWord(item, context, engine));
    const bool eightBit = needsEightBitOutput(item.SourcePicture) || (context.Merge && context.MergeEightBit);
    if (convertsPicture && eightBit) {
      const QString eightBit = lookup.eightBitPictureFormat(engine);
      if (!eightBit.isEmpty()) words << QStringLiteral("-pix_fmt ") + eightBit;
    }
  }
  if (!rule.indexFirst && isMp4FamilyName(item.SourceExtension)) words << QLatin1String(kSourceContainerTags);

  // A picture format that halves the colour planes takes only even sides: an
  // odd-sized frame is brought down to the encoder's step; the scale keeps
  // the display aspect.
  if (convertsPicture) {
    const FrameSize step =
        lookup.pictureSizeStep(encoder.video.isEmpty() ? containerDefaults(suffix, lookup).video : encoder.video);
    for (FrameSize* size : {&work.scale, &work.target}) {
      if (!size->isSet()) continue;
      size->width = std::max(step.width, size->width - size->width % std::max(1, step.width));
      size->height = std::max(step.height, size->height - size->height % std::max(1, step.height));
    }
  }

  // Effect hooks: the effects run on the smaller of the two pictures.
  const bool hooked = item.HasEffects && hasVideo;
  const bool hookBeforeScale =
      hooked && int64_t(item.SourceWidth) * item.SourceHeight < int64_t(item.OutputWidth) * item.OutputHeight;

  // Crop, bars, scale and the display aspect.
  FrameRequest frame;
  frame.source = {item.SourceWidth, item.SourceHeight};
  frame.cropEnabled = item.CropEnabled;
  frame.crop = {item.CropLeft, item.CropRight, item.CropTop, item.CropBottom};
  // The editor crops, then flips. A hook before the scale flips the whole
  // picture before the crop filter, which then takes the mirrored rectangle.
  if (hookBeforeScale) frame.crop = cropOfFlippedPicture(frame.crop, frame.source, effectSettingsOf(item));
  frame.titleAspectCode = item.TitleInfo.AspectCode;
  frame.sourceAspectText = item.SourceAspectText;
  frame.aspectText = (item.AspectText.isEmpty() || item.AspectText == QLatin1String("Auto")) ? item.SourceAspectText
                                                                                              : item.AspectText;
  frame.output = {item.OutputWidth, item.OutputHeight};
  frame.scale = work.scale;
  frame.target = work.target;
  frame.norm = work.norm;
  frame.fixedFrame = work.fixedFrame;
  frame.forceScale = work.forceScale;
  frame.alwaysLetterbox = rule.alwaysLetterbox;
  frame.discAspect = rule.discAspect;
  frame.hasVideo = hasVideo;
  // Each input of a merge is fitted into the merged frame before the join, so
  // the joined picture needs no bars or scale of its own.
  FrameShape shape;
  FrameSize joinFrame;
  if (context.Merge && hasVideo) {
    joinFrame = mergedFrame(rule, work, rowKeepsSourceSize, context);
    if (joinFrame.isSet()) shape.aspect = numberToText(double(joinFrame.width) / joinFrame.height);
  } else {
    shape = shapeFrame(frame);
  }
  if (!hasVideo) words << QStringLiteral("-vn ");
  if (!shape.aspect.isEmpty()) words << QStringLiteral("-aspect ") + shape.aspect;
  if (convertsPicture) {
    FrameSize encoded = joinFrame.isSet() ? joinFrame : work.target;
    if (!encoded.isSet()) encoded = {item.SourceWidth, item.SourceHeight};
    const QString engine = encoder.video.isEmpty() ? containerDefaults(suffix, lookup).video : encoder.video;
    const double rate = work.frameRateText.isEmpty() ? item.SourceFrameRate : rateOf(work.frameRateText);
    const QString levelWords = deviceLevelWords(engine, encoded, rate);
    if (!levelWords.isEmpty()) {
      words << levelWords;
      // Main takes only 4:2:0 pictures.
      if (engine == QLatin1String("libx264") && !words.join(QLatin1Char(' ')).contains(QLatin1String("-pix_fmt"))) {
        words << QStringLiteral("-pix_fmt yuv420p");
      }
    }
  }

  TOutputOptions output;
  output.NameFolder = outputFolderOf(context);
  output.NameBase = QFileInfo(item.OutputFileName).completeBaseName();
  output.NameSuffix = outputSuffix(rule, suffix, context);
  output.FileName = freeOutputName(output.NameFolder, output.NameBase, output.NameSuffix);
  output.Join = context.Merge;
  output.JoinFrame = joinFrame;
  if (convertsPicture && !context.Merge) output.SourceFilters = toneMapChain(item.SourcePicture);
  // A title's chapters become the output's, where the container keeps them.
  if (!context.Merge && !item.ChaptersOff && suffixKeepsChapters(u'.' + QFileInfo(output.FileName).suffix())) {
    output.ChapterMarks = titleChapterMarks(item);
  }

  // The sound and subtitle tracks the item chose, as the container carries them.
  // A title's streams are fed as its one program stream; a merge joins one
  // sound stream of each input.
  if (!context.Merge) {
    if (!isDvdTitleItem(item)) {
      takeTrackPlan(planTracks(item, itemSourceTracks(item), suffix, true), output);
    } else if (!item.AudioTracks.empty() || !item.SubtitleTracks.empty()) {
      takeTitleTrackPlan(planTracks(item, itemSourceTracks(item), suffix, item.AudioId > 0), output);
    }
  }

  // Duration, chapters and subtitles. The worker keeps a file's own chapters
  // unless told not to.
  words << QStringLiteral("-t ") + numberToText((item.TrimEnd - item.TrimStart) / 1000000.0);
  if (item.ChaptersOff) words << QStringLiteral("-map_chapters -1");
  if (!context.DvdMode && !output.TracksChosen) {
    if (item.SubtitleChoice == 1) {
      words << QStringLiteral("-sn");
    } else if (rule.copiesSubtitles) {
      words << QStringLiteral("-c:s copy");
    }
  }

  // A copied stream cannot be filtered, and copy already means the picture
  // stays as it is.
  if (!shape.filters.isEmpty() && encoder.video != QLatin1String("copy")) {
    words << QStringLiteral("-vf \"") + shape.filters.join(QLatin1Char(',')) + QLatin1Char('"');
  }

  // Encoder threads, and what they ask of the machine.
  const int processors = context.Processors;
  if (encoder.video == QLatin1String("libx264") && processors > 1) {
    words << QStringLiteral("-threads ") + decimal(processors);
    demand.threads += processors;
  } else if (encoder.video != QLatin1String("libx264") && usesAllProcessors(encoder.video)) {
    demand.threads += processors;
  }
  if (rule.threadsUnlessMpeg4 && encoder.video != QLatin1String("mpeg4")) demand.threads += processors;

  output.VideoInputHook = hookBeforeScale;
  output.VideoOutputHook = hooked && !hookBeforeScale;

  output.Options = optionText(words);
  return output;
}

}  // namespace ferrowind
