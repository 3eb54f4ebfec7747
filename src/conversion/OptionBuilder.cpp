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
#include "dvdtitles/DvdLanguage.h"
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
constexpr const char* kSourceContainerTags[] = {"major_brand", "minor_version", "compatible_brands"};

bool isMp4FamilyName(const QString& extension) {
  static const QStringList kFamily = QStringLiteral("mp4 m4v m4a mov 3gp 3g2").split(QLatin1Char(' '));
  return kFamily.contains(extension.toLower());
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
  input.AudioOnly = item.isSoundOnly() || (!extension.isEmpty() && kAudioExtensions.contains(extension));
  input.StartMicros = std::max<int64_t>(0, item.TrimStart);
  input.SubtitlePalette = dvdSubtitlePalette(item);
  // Kept subpictures are decoded with the title's colours on its picture's canvas.
  if (input.SubtitlePalette.isEmpty()) input.SubtitlePalette = dvdKeptSubpicturePalette(item);
  input.SubtitleCanvas = dvdKeptSubpictureCanvas(item);
  // Only the entries marked forced are drawn: a title's subpictures, a file's
  // burnt picture subtitles (its text ones carry no such mark).
  input.ForcedSubtitlesOnly =
      (item.ForcedSubtitlesOnly && (item.TitleNumber > 0 ? item.SubtitleId > 0 : item.BurnSubtitle > 0)) ||
      dvdKeepsForcedSubpicturesOnly(item);
  input.SourceFilters = toneMapChain(item.SourcePicture);
  return input;
}

QString plannedOutputFile(const TDVDItem& item, const BuildContext& context) {
  const QString suffix = item.Extension.toLower();
  return freeOutputName(outputFolderOf(context), QFileInfo(item.OutputFileName).completeBaseName(),
                        outputSuffix(containerRule(suffix), suffix, context));
}

void normaliseForConversion(TDVDItem& item) {
  if (item.OutputWidth == -1) item.OutputWidth = item.SourceWidth;
  if (item.OutputHeight == -1) item.OutputHeight = item.SourceHeight;
  // The item keeps the encoder names it asked for, in lower case.
  item.VideoEncoder = askedEncoder(item.VideoEncoder);
  item.AudioEncoder = askedEncoder(item.AudioEncoder);
  item.HasEffects = item.hasAnyEffect();
}

namespace {

// One output being built, step by step, from a normalised copy of the item.
struct Building {
  Building(const TDVDItem& item, const BuildContext& context, const EncoderLookup& lookup)
      : item(item), context(context), lookup(lookup), rule(containerRule(item.Extension.toLower())),
        suffix(item.Extension.toLower()) {}

  const TDVDItem& item;
  const BuildContext& context;
  const EncoderLookup& lookup;
  const ContainerRule& rule;
  QString suffix;
  bool rowKeepsSourceSize = false;
  bool hasVideo = false;
  TOutputOptions output;
  ContainerWork work;
  EncoderWords encoder;
  bool convertsPicture = false;
  bool hooked = false;
  bool hookBeforeScale = false;
  FrameShape shape;
  FrameSize joinFrame;

  QString videoEngine() const {
    return encoder.video.isEmpty() ? containerDefaults(suffix, lookup).video : encoder.video;
  }
};

// Channel, volume, sample-rate, size and frame-rate texts.
void chooseRates(Building& b) {
  const TDVDItem& item = b.item;
  b.work.suffix = b.suffix;
  b.work.channelText = channelText(item, containerDefaults(b.suffix, b.lookup).audio);
  if (item.Volume != -1) b.output.Audio.volume = item.Volume;
  b.work.sampleRateText = decimal(item.SampleRate > 0 ? item.SampleRate : item.SourceSampleRate);
  if (item.OutputWidth > 0 && item.OutputHeight > 0) {
    b.work.scale = b.work.target = FrameSize{item.OutputWidth, item.OutputHeight};
  }
  if (b.hasVideo) b.work.frameRateText = frameRateText(item);
}

// The codecs, the container's demands (a merged output takes the norm of its
// first input), then the channels, rates, encoders and picture format.
void chooseCodecs(Building& b) {
  const TDVDItem& item = b.item;
  const StreamCodecs chosen = chooseStreamCodecs(item, b.lookup);
  b.work.videoCodec = chosen.video;
  b.work.audioCodec = chosen.audio;
  const double normRate = b.context.Merge && b.context.MergeFirstFrameRate > 0 ? b.context.MergeFirstFrameRate
                                                                               : item.SourceFrameRate;
  const ContainerFacts facts{
      b.lookup.hasEncoder(QStringLiteral("libfaac")) ? QStringLiteral("libfaac") : QStringLiteral("aac"),
      b.rule.target ? effectiveNorm(b.context.Norm, normRate) : b.context.Norm, b.context.AudioEncoderPosition,
      FrameSize{item.SourceWidth, item.SourceHeight}, item.OutputHeight, containerDefaults(b.suffix, b.lookup).audio};
  VideoSettings& video = b.output.Video;
  AudioSettings& audio = b.output.Audio;
  b.output.Container = applyContainerRule(b.rule, facts, b.work);
  const QString audioEngine =
      audioEngineOf(b.work.audioCodec.isEmpty() ? containerDefaults(b.suffix, b.lookup).audio : b.work.audioCodec);
  // AC-3 players and discs expect 48 kHz.
  if (audioEngine == QLatin1String("ac3") && !b.work.sampleRateText.isEmpty()) {
    b.work.sampleRateText = QStringLiteral("48000");
  }
  audio.channels = b.work.channelText.toInt();
  audio.sampleRate = b.work.sampleRateText.toInt();
  video.frameRate = b.work.frameRateText;
  b.encoder = encoderWords({b.work.videoCodec, b.work.audioCodec}, b.work.frameRateText);
  audio.codec = b.encoder.audioCodec;
  audio.codecWords = b.encoder.audioWords;
  video.codec = b.encoder.videoCodec;
  video.tag = b.encoder.videoTag;
  video.codecWords = b.encoder.videoWords;
  if (video.frameRate.isEmpty()) video.frameRate = b.encoder.frameRate;
  if (b.rule.hevcTag && b.encoder.video == QLatin1String("libx265")) video.tag = QLatin1String(b.rule.hevcTag);
  // A deep or HDR picture is written with 8 bits, as the profiles' devices play it.
  b.convertsPicture = b.hasVideo && b.encoder.video != QLatin1String("copy");
  // The container's own sound rate (AMR's) stands over the asked one.
  audio.bitRate = b.work.audioBitRate > 0 ? b.work.audioBitRate
                                          : audioBitRateOf(item.AudioBitrate, audioEngine, audio.channels);
  if (b.hasVideo) {
    const QString engine = b.videoEngine();
    const VideoRate rate = videoRateOf(item, b.context, engine);
    video.bitRate = rate.bitRate;
    video.qualityWords = rate.qualityWords;
    const bool eightBit = needsEightBitOutput(item.SourcePicture) || (b.context.Merge && b.context.MergeEightBit);
    if (b.convertsPicture && eightBit) video.pixelFormat = b.lookup.eightBitPictureFormat(engine);
  }
  if (!b.rule.indexFirst && isMp4FamilyName(item.SourceExtension)) {
    for (const char* key : kSourceContainerTags) b.output.Metadata.push_back({{}, QLatin1String(key), {}});
  }
}

// A picture format that halves the colour planes takes only even sides: an
// odd-sized frame is brought down to the encoder's step; the scale keeps the
// display aspect.
void fitSizesToEncoder(Building& b) {
  if (!b.convertsPicture) return;
  const FrameSize step = b.lookup.pictureSizeStep(b.videoEngine());
  for (FrameSize* size : {&b.work.scale, &b.work.target}) {
    if (!size->isSet()) continue;
    size->width = std::max(step.width, size->width - size->width % std::max(1, step.width));
    size->height = std::max(step.height, size->height - size->height % std::max(1, step.height));
  }
}

// Effect hooks: the effects run on the smaller of the two pictures.
void chooseHooks(Building& b) {
  const TDVDItem& item = b.item;
  b.hooked = item.HasEffects && b.hasVideo;
  b.hookBeforeScale = b.hooked && int64_t(item.SourceWidth) * item.SourceHeight <
                                      int64_t(item.OutputWidth) * item.OutputHeight;
}

// Crop, bars, scale and the display aspect. Each input of a merge is fitted
// into the merged frame before the join, so the joined picture needs no bars
// or scale of its own.
void shapeThePicture(Building& b) {
  const TDVDItem& item = b.item;
  FrameRequest frame;
  frame.source = {item.SourceWidth, item.SourceHeight};
  frame.cropEnabled = item.CropEnabled;
  frame.crop = {item.CropLeft, item.CropRight, item.CropTop, item.CropBottom};
  // The editor crops, then flips. A hook before the scale flips the whole
  // picture before the crop filter, which then takes the mirrored rectangle.
  if (b.hookBeforeScale) frame.crop = cropOfFlippedPicture(frame.crop, frame.source, effectSettingsOf(item));
  frame.titleAspectCode = item.TitleInfo.AspectCode;
  frame.sourceAspectText = item.SourceAspectText;
  frame.aspectText = (item.AspectText.isEmpty() || item.AspectText == QLatin1String("Auto")) ? item.SourceAspectText
                                                                                              : item.AspectText;
  frame.output = {item.OutputWidth, item.OutputHeight};
  frame.scale = b.work.scale;
  frame.target = b.work.target;
  frame.norm = b.work.norm;
  frame.fixedFrame = b.work.fixedFrame;
  frame.forceScale = b.work.forceScale;
  frame.alwaysLetterbox = b.rule.alwaysLetterbox;
  frame.discAspect = b.rule.discAspect;
  frame.hasVideo = b.hasVideo;
  if (b.context.Merge && b.hasVideo) {
    b.joinFrame = mergedFrame(b.rule, b.work, b.rowKeepsSourceSize, b.context);
    if (b.joinFrame.isSet()) b.shape.aspect = numberToText(double(b.joinFrame.width) / b.joinFrame.height);
  } else {
    b.shape = shapeFrame(frame);
  }
  if (!b.hasVideo || b.work.noVideo) b.output.Video.none = true;
  b.output.Video.aspect = b.shape.aspect;
}

// The encoded frame, and the H.264 or MPEG-4 level and profile a device takes
// for it and the rate.
void chooseDeviceLevel(Building& b) {
  const TDVDItem& item = b.item;
  FrameSize encoded = b.joinFrame.isSet() ? b.joinFrame : b.work.target;
  if (!encoded.isSet()) encoded = {item.SourceWidth, item.SourceHeight};
  if (b.hasVideo) b.output.Video.frame = encoded;
  if (!b.convertsPicture) return;
  const QString engine = b.videoEngine();
  const double rate = b.work.frameRateText.isEmpty() ? item.SourceFrameRate : rateOf(b.work.frameRateText);
  const QString levelWords = deviceLevelWords(engine, encoded, rate);
  if (levelWords.isEmpty()) return;
  b.output.Video.levelWords = levelWords.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Main takes only 4:2:0 pictures.
  if (engine == QLatin1String("libx264") && b.output.Video.pixelFormat.isEmpty()) {
    b.output.Video.pixelFormat = QStringLiteral("yuv420p");
  }
}

// The output's name (free at the time of the call), the join, the source's
// tone map and a title's chapters, where the container keeps them.
void nameTheOutput(Building& b) {
  TOutputOptions& output = b.output;
  output.NameFolder = outputFolderOf(b.context);
  output.NameBase = QFileInfo(b.item.OutputFileName).completeBaseName();
  output.NameSuffix = outputSuffix(b.rule, b.suffix, b.context);
  output.FileName = freeOutputName(output.NameFolder, output.NameBase, output.NameSuffix);
  output.Join = b.context.Merge;
  output.JoinFrame = b.joinFrame;
  if (b.convertsPicture && !b.context.Merge) output.SourceFilters = toneMapChain(b.item.SourcePicture);
  if (!b.context.Merge && !b.item.ChaptersOff && suffixKeepsChapters(u'.' + QFileInfo(output.FileName).suffix())) {
    output.ChapterMarks = titleChapterMarks(b.item);
  }
}

// The sound and subtitle tracks the item chose, as the container carries them.
// A title's streams are fed as its one program stream; a merge joins one
// sound stream of each input.
void chooseTracks(Building& b) {
  TOutputOptions& output = b.output;
  if (b.context.Merge) return;
  const TDVDItem& item = b.item;
  if (!isDvdTitleItem(item)) {
    takeTrackPlan(planTracks(item, itemSourceTracks(item), b.suffix, true), output);
  } else if (!item.AudioTracks.empty() || !item.SubtitleTracks.empty()) {
    takeTitleTrackPlan(planTracks(item, itemSourceTracks(item), b.suffix, item.AudioId > 0), output);
    keepSubpicturesWithPalette(item, output);
  }
}

// A program stream names no languages; the title's table does.
void nameTheTitleSound(Building& b) {
  if (!isDvdTitleItem(b.item)) return;
  const QString language = chosenAudioLanguage(b.item);
  if (!language.isEmpty()) b.output.Metadata.push_back({QStringLiteral("s:a:0"), QStringLiteral("language"), language});
}

// Duration, chapters, subtitles and the picture's filters: a copied stream
// cannot be filtered, and copy already means the picture stays as it is. The
// worker keeps a file's own chapters unless told not to; chosen tracks name
// their subtitles themselves.
void timingSubtitlesAndFilters(Building& b) {
  const TDVDItem& item = b.item;
  TOutputOptions& output = b.output;
  output.LengthMicros = item.TrimEnd - item.TrimStart;
  output.DropChapters = item.ChaptersOff;
  if (!b.context.DvdMode && !output.TracksChosen) {
    if (item.SubtitleChoice == 1) {
      output.Subtitles = SubtitleHandling::None;
    } else if (b.rule.copiesSubtitles) {
      output.Subtitles = SubtitleHandling::Copy;
    }
  }
  if (b.encoder.video != QLatin1String("copy")) output.Video.filters = b.shape.filters;
}

// Encoder threads, and what they ask of the machine.
void chooseThreads(Building& b, ThreadDemand& demand) {
  const int processors = b.context.Processors;
  const QString& video = b.encoder.video;
  if (video == QLatin1String("libx264") && processors > 1) {
    b.output.Video.threads = processors;
    demand.threads += processors;
  } else if (video != QLatin1String("libx264") && usesAllProcessors(video)) {
    demand.threads += processors;
  }
  if (b.rule.threadsUnlessMpeg4 && video != QLatin1String("mpeg4")) demand.threads += processors;
}

}  // namespace

TOutputOptions buildOutputOptions(const TDVDItem& asked, const BuildContext& context, const EncoderLookup& lookup,
                                  ThreadDemand& demand) {
  TDVDItem item = asked;
  normaliseForConversion(item);
  Building b(item, context, lookup);
  b.rowKeepsSourceSize = asked.OutputWidth == -1 || asked.OutputHeight == -1 ||
                         (asked.OutputWidth == asked.SourceWidth && asked.OutputHeight == asked.SourceHeight);
  // A sound source gets no picture from a video profile: the output holds its sound alone.
  b.hasVideo = !item.isSoundOnly() && item.OutputWidth + item.OutputHeight > 0;

  chooseRates(b);
  chooseCodecs(b);
  fitSizesToEncoder(b);
  chooseHooks(b);
  shapeThePicture(b);
  chooseDeviceLevel(b);
  nameTheOutput(b);
  chooseTracks(b);
  nameTheTitleSound(b);
  timingSubtitlesAndFilters(b);
  chooseThreads(b, demand);
  b.output.VideoInputHook = b.hookBeforeScale;
  b.output.VideoOutputHook = b.hooked && !b.hookBeforeScale;
  return b.output;
}

}  // namespace ferrowind
