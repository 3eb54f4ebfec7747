/*
 * Checks how an item's settings become the codec, rate and speed words given to FFmpeg. Stream
 * choice comes first: chooseStreamCodecs answers copy, a lower-case encoder name, or an empty text
 * that leaves the codec to the container's default. encoderWords then turns such a pair into
 * FFmpeg's names and the extra words they need. Rates are worked out separately and depend on the
 * engine, the FFmpeg encoder name, as well as on the item. The item tables start from
 * keepEverythingItem and change just what the case is about, so the expected value follows from
 * that change.
 */
#include "conversion/CodecChoice.h"
#include "conversion/EncoderNames.h"
#include "support/BuilderFixture.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ferrowind;
using buildertest::keepEverythingItem;

namespace {

// The rates as the worker reads them, so that the tables state words.
QString rateWord(const TDVDItem& item, const BuildContext& context, const QString& engine) {
  // A positive bit rate is printed in preference to quality words, so a rate left over in a VBR
  // case would show up as a wrong -b:v. The division cuts the rate to whole kbit/s: 999999 becomes
  // 999k.
  const VideoRate rate = videoRateOf(item, context, engine);
  return rate.bitRate > 0 ? QStringLiteral("-b:v %1k").arg(rate.bitRate / 1000) : rate.qualityWords.join(' ');
}

// Without an engine and a channel count the general range applies; the disc encoders need the
// engine, and AC-3 the channels too.
QString audioRateWordOf(int64_t bitsPerSecond, const QString& engine = {}, int channels = 0) {
  return QStringLiteral("-b:a %1k").arg(audioBitRateOf(bitsPerSecond, engine, channels) / 1000);
}


// The answers the machine's FFmpeg gives for the containers and codecs used here.
buildertest::TableLookup ffmpegLikeLookup() {
  // Keys pair the suffix, dot included, with the stream kind as an int. An empty encoder stands
  // for a stream the container has no default for, such as video in .mp3.
  buildertest::TableLookup lookup;
  auto encoders = [&](const char* suffix, const char* video, const char* audio) {
    lookup.defaults[{suffix, int(StreamKind::Video)}] = video;
    lookup.defaults[{suffix, int(StreamKind::Audio)}] = audio;
  };
  encoders(".avi", "mpeg4", "libmp3lame");
  encoders(".mp4", "libx264", "aac");
  encoders(".mov", "libx264", "aac");
  // libvorbis is the default here, yet the choice table expects ac3 for an MKV with no audio
  // encoder asked. That result has to come from the rule in chooseStreamCodecs, not from this
  // lookup.
  encoders(".mkv", "libx264", "libvorbis");
  encoders(".mp3", "", "libmp3lame");
  encoders(".h264", "libx264", "");
  encoders(".ac3", "", "ac3");
  return lookup;
}

// The item as the builder hands it over: sizes that keep the source's are the source's.
TDVDItem settled(TDVDItem item) {
  // A size of -1 means keep the source's. It is filled in after the case's own changes, so an
  // asked 320x240 survives and an untouched size equals the source's, which lets the video copy
  // stand.
  if (item.OutputWidth == -1) item.OutputWidth = item.SourceWidth;
  if (item.OutputHeight == -1) item.OutputHeight = item.SourceHeight;
  return item;
}

// The source extension is upper case without a dot, while the target in Extension is lower case
// with one. A same-container test has to bridge the two spellings.
void h264AacSource(TDVDItem& i) {
  i.SourcePath = "/in/clip.mp4", i.SourceExtension = "MP4";
  i.SourceVideoCodec = "h264", i.SourceAudioCodec = "aac";
}

// setUp edits a fresh item before the choice is made. An empty expected codec means that none is
// named, which differs from copy.
struct ChoiceCase {
  const char* name;
  std::function<void(TDVDItem&)> setUp;
  const char* video;
  const char* audio;
};

// Video and audio are decided separately: a new size, crop, effect or rate for one stream leaves
// the other's copy alone. Values are compared with the source's, so asking for its own 1000000
// bit/s still copies. CropRight and CropBottom are edges, not amounts cut off: 0 to 640 by 0 to
// 480 is the whole picture, while a left edge of 8 loses 8 columns and forces an encode.
TEST(CodecChoice, CopyAskedOrContainerDefaultForATableOfItems) {
  const buildertest::TableLookup lookup = ffmpegLikeLookup();
  const ChoiceCase cases[] = {
      {"same container, nothing asked: both copied", [](TDVDItem&) {}, "copy", "copy"},
      {"the panel's Default counts as nothing asked", [](TDVDItem& i) { i.VideoEncoder = "Default"; }, "copy",
       "copy"},
      {"an asked encoder stops the same-container copy; audio copies by its codec",
       [](TDVDItem& i) { i.VideoEncoder = "XVID"; }, "xvid", "copy"},
      {"other container, codecs it would not pick: its defaults", [](TDVDItem& i) { i.Extension = ".mp4"; }, "",
       ""},
      {"the source's codecs are the container's: copied by name",
       [](TDVDItem& i) { h264AacSource(i), i.Extension = ".mov"; }, "copy", "copy"},
      {"an encoder matching the source's codec through its own format copies",
       [](TDVDItem& i) { h264AacSource(i), i.Extension = ".avi", i.VideoEncoder = "libx264"; }, "copy", ""},
      {"an effect stops the video copy, not the audio copy",
       [](TDVDItem& i) { h264AacSource(i), i.Extension = ".mp4", i.Effects.Brightness = 10; }, "", "copy"},
      {"a crop that cuts stops the video copy",
       [](TDVDItem& i) { i.CropEnabled = true, i.CropLeft = 8, i.CropRight = 640, i.CropBottom = 480; }, "",
       "copy"},
      {"an enabled crop of the whole picture does not",
       [](TDVDItem& i) { i.CropEnabled = true, i.CropRight = 640, i.CropBottom = 480; }, "copy", "copy"},
      {"a new video rate stops the video copy", [](TDVDItem& i) { i.VideoBitrate = 800000; }, "", "copy"},
      {"the source's own video rate does not", [](TDVDItem& i) { i.VideoBitrate = 1000000; }, "copy", "copy"},
      {"a new frame rate stops the video copy", [](TDVDItem& i) { i.FrameRate = 30; }, "", "copy"},
      {"a new size stops the video copy", [](TDVDItem& i) { i.OutputWidth = 320, i.OutputHeight = 240; }, "",
       "copy"},
      {"a new audio rate stops the audio copy", [](TDVDItem& i) { i.AudioBitrate = 192000; }, "copy", ""},
      {"new channels stop the audio copy", [](TDVDItem& i) { i.ChannelCount = 1; }, "copy", ""},
      {"a new sample rate stops the audio copy", [](TDVDItem& i) { i.SampleRate = 48000; }, "copy", ""},
      {"MKV without an audio encoder gets AC-3", [](TDVDItem& i) { i.Extension = ".mkv"; }, "", "ac3"},
      {"... and copies an AC-3 source",
       [](TDVDItem& i) { i.Extension = ".mkv", i.SourceAudioCodec = "ac3"; }, "", "copy"},
      {"MP4 copies an AC-3 source when no audio encoder is asked",
       [](TDVDItem& i) { i.Extension = ".mp4", i.SourceAudioCodec = "ac3"; }, "", "copy"},
      {"MOV does not", [](TDVDItem& i) { i.Extension = ".mov", i.SourceAudioCodec = "ac3"; }, "", ""},
      {"MP4 with AAC asked encodes an AC-3 source",
       [](TDVDItem& i) { i.Extension = ".mp4", i.SourceAudioCodec = "ac3", i.AudioEncoder = "AAC"; }, "",
       "aac"},
      {"a codec name's parenthesis is not compared",
       [](TDVDItem& i) { i.Extension = ".mp4", i.SourceAudioCodec = "aac(LC)"; }, "", "copy"},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDVDItem item = keepEverythingItem();
    c.setUp(item);
    const StreamCodecs codecs = chooseStreamCodecs(settled(item), lookup);
    EXPECT_EQ(codecs.video, QString::fromLatin1(c.video));
    EXPECT_EQ(codecs.audio, QString::fromLatin1(c.audio));
  }
}

// Smart Fit is matched exactly, so SMART FIT counts as an asked encoder, while Default is accepted
// in the three spellings listed. The text 0 is an encoder name too; the unset number is -1.
// askedEncoder turns unset names into an empty text and the others into lower case, which the
// later comparisons rely on.
TEST(CodecChoice, UnsetEncoderNames) {
  for (const char* unset : {"", "-1", "Smart Fit", "Default", "DEFAULT", "default"}) {
    EXPECT_TRUE(isUnsetEncoder(QString::fromLatin1(unset))) << unset;
    EXPECT_EQ(askedEncoder(QString::fromLatin1(unset)), QString()) << unset;
  }
  for (const char* asked : {"SMART FIT", "H264", "0"}) EXPECT_FALSE(isUnsetEncoder(QString::fromLatin1(asked)));
  EXPECT_EQ(askedEncoder("XVID"), QString("xvid"));
}

// Several names lead to one encoder: h264, x264 and avc1 all become libx264. The native aac brings
// its experimental switch along, libfaac does not. divx is mpeg4 with a DIVX tag, and it alone
// gets a rate of 15000/1001 when the frame rate is empty; mpeg2video with an empty rate gets none.
// The last column checks the video field, which stays empty for divx although a codec is written.
TEST(CodecChoice, EncoderWordsUseFfmpegNames) {
  const struct {
    const char* video;
    const char* audio;
    const char* frameRate;
    const char* words;
    const char* videoWritten;
  } cases[] = {
      {"copy", "copy", "25", "-c:a copy|-c:v copy", "copy"},
      {"xvid", "mp3", "25", "-c:a libmp3lame|-c:v libxvid", "libxvid"},
      {"h264", "aac", "25", "-c:a aac|-astrict experimental|-c:v libx264", "libx264"},
      {"x264", "libfaac", "25", "-c:a libfaac|-c:v libx264", "libx264"},
      {"avc1", "dts", "25", "-c:a dca|-c:v libx264", "libx264"},
      {"divx", "", "25", "-c:v mpeg4|-vstrict unofficial|-tag:v DIVX", ""},
      {"divx", "", "", "-c:v mpeg4|-vstrict unofficial|-tag:v DIVX|-r 15000/1001", ""},
      {"", "", "", "", ""},
      {"mpeg2video", "ac3", "", "-c:a ac3|-c:v mpeg2video", "mpeg2video"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.video << " / " << c.audio << " at \"" << c.frameRate << '"');
    const EncoderWords words =
        encoderWords({QString::fromLatin1(c.video), QString::fromLatin1(c.audio)}, QString::fromLatin1(c.frameRate));
    // Empty fields are skipped and the rest joined in a fixed order, audio before video, so one
    // text shows both missing and surplus words.
    QStringList parts;
    if (!words.audioCodec.isEmpty()) parts << "-c:a " + words.audioCodec;
    if (!words.audioWords.isEmpty()) parts << words.audioWords.join(' ');
    if (!words.videoCodec.isEmpty()) parts << "-c:v " + words.videoCodec;
    if (!words.videoWords.isEmpty()) parts << words.videoWords.join(' ');
    if (!words.videoTag.isEmpty()) parts << "-tag:v " + words.videoTag;
    if (!words.frameRate.isEmpty()) parts << "-r " + words.frameRate;
    EXPECT_EQ(parts.join('|'), QString::fromLatin1(c.words));
    EXPECT_EQ(words.video, QString::fromLatin1(c.videoWritten));
  }
}

// setUp gets the context as well as the item, because VBR and DVD mode belong to the build and not
// to a single item.
struct RateCase {
  const char* name;
  std::function<void(TDVDItem&, BuildContext&)> setUp;
  const char* word;
};

TEST(CodecChoice, VideoRateWordsQualityAskedDvdAndSmartFit) {
  auto profile = [](const char* extension, const char* video) {
    // The copies captured here are pointers to string literals, which outlive the returned lambda;
    // a pointer to a temporary text would dangle by the time setUp runs.
    return [=](TDVDItem& i, BuildContext&) { i.Extension = extension, i.VideoEncoder = video; };
  };
  auto h264Into = [](const char* extension, const char* video) {
    return [=](TDVDItem& i, BuildContext&) {
      i.SourceVideoCodec = "h264", i.Extension = extension, i.VideoEncoder = video;
    };
  };
  auto rmvbInto = [](const char* extension, const char* video) {
    return [=](TDVDItem& i, BuildContext&) {
      i.SourceExtension = "rmvb", i.SourceVideoCodec = "rv40", i.Extension = extension, i.VideoEncoder = video;
    };
  };
  const RateCase cases[] = {
      {"VBR Highest", [](TDVDItem&, BuildContext& c) { c.VbrChecked = true, c.VbrValue = 0; }, "-qscale 0.01"},
      {"VBR Medium", [](TDVDItem&, BuildContext& c) { c.VbrChecked = true, c.VbrValue = 1; }, "-qscale 4"},
      {"VBR Lowest", [](TDVDItem&, BuildContext& c) { c.VbrChecked = true, c.VbrValue = 2; }, "-qscale 100"},
      {"VBR below the combo", [](TDVDItem&, BuildContext& c) { c.VbrChecked = true, c.VbrValue = -1; },
       "-qscale 0.01"},
      {"VBR above the combo", [](TDVDItem&, BuildContext& c) { c.VbrChecked = true, c.VbrValue = 7; },
       "-qscale 100"},
      {"VBR wins over an asked rate",
       [](TDVDItem& i, BuildContext& c) { c.VbrChecked = true, i.VideoBitrate = 800000; }, "-qscale 0.01"},
      {"asked rate, truncated to kbit/s", [](TDVDItem& i, BuildContext&) { i.VideoBitrate = 999999; }, "-b:v 999k"},
      {"DVD mode with H.264", [](TDVDItem& i, BuildContext& c) { c.DvdMode = true, i.VideoEncoder = "H264"; },
       "-b:v 3000k"},
      {"DVD mode with AVC1 in any case",
       [](TDVDItem& i, BuildContext& c) { c.DvdMode = true, i.VideoEncoder = "avc1"; }, "-b:v 3000k"},
      {"DVD mode, other encoder: 0.8 of the source",
       [](TDVDItem& i, BuildContext& c) { c.DvdMode = true, i.VideoEncoder = "MPEG4"; }, "-b:v 800k"},
      {"h264 into MP4, unset: kept", h264Into(".mp4", "Smart Fit"), "-b:v 1000k"},
      {"h264 into MKV with H264: kept", h264Into(".mkv", "H264"), "-b:v 1000k"},
      {"h264 into MP4 with Xvid: doubled", h264Into(".mp4", "XVID"), "-b:v 2000k"},
      {"h264 into AVI, unset: doubled", h264Into(".avi", "Smart Fit"), "-b:v 2000k"},
      {"h264 into AVI with the name H264: kept", h264Into(".avi", "H264"), "-b:v 1000k"},
      {"h264 into AVI with AVC1: doubled", h264Into(".avi", "AVC1"), "-b:v 2000k"},
      {"h264 into MPG with H264: doubled", h264Into(".mpg", "H264"), "-b:v 2000k"},
      {"RMVB into MP4, unset: doubled", rmvbInto(".mp4", "Smart Fit"), "-b:v 2000k"},
      {"RMVB into AVI: four times", rmvbInto(".avi", "XVID"), "-b:v 4000k"},
      {"RMVB into MKV with any encoder: doubled", rmvbInto(".mkv", "MPEG4"), "-b:v 2000k"},
      {"RMVB into MOV with MPEG-4: four times", rmvbInto(".mov", "MPEG4"), "-b:v 4000k"},
      {"other source into MKV: half", profile(".mkv", "XVID"), "-b:v 500k"},
      {"other source into M4V, unset: half", profile(".m4v", "Smart Fit"), "-b:v 500k"},
      {"other source into MP4 with Xvid: kept", profile(".mp4", "XVID"), "-b:v 1000k"},
      {"other source into AVI with H264: half", profile(".avi", "H264"), "-b:v 500k"},
      {"other source into WebM, unset: kept", profile(".webm", "Smart Fit"), "-b:v 1000k"},
  };
  // HEVC, AV1 and VP9 keep at most the source's rate where H.264 or MPEG-4
  // would get more.
  const struct {
    const char* extension;
    const char* video;
    const char* engine;
    const char* word;
  } newer[] = {{".mkv", "HEVC", "libx265", "-b:v 1000k"}, {".mp4", "AV1", "libsvtav1", "-b:v 1000k"},
               {".webm", "VP9", "libvpx-vp9", "-b:v 1000k"}, {".mkv", "AV1", "libsvtav1", "-b:v 1000k"}};
  // The same item is asked twice, with just the engine changed. With mpeg4 the h264 source's rate
  // doubles to 2000k, which proves the factor is at work; with the newer engine it stays at 1000k.
  // The limit therefore hangs on the engine passed in, not on the item's encoder name.
  for (const auto& c : newer) {
    SCOPED_TRACE(c.video);
    TDVDItem item = keepEverythingItem();
    item.SourceVideoCodec = "h264", item.Extension = c.extension, item.VideoEncoder = c.video;
    EXPECT_EQ(rateWord(item, BuildContext(), "mpeg4"), "-b:v 2000k");
    EXPECT_EQ(rateWord(item, BuildContext(), QString::fromLatin1(c.engine)), QString::fromLatin1(c.word));
  }
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDVDItem item = keepEverythingItem();
    BuildContext context;
    c.setUp(item, context);
    EXPECT_EQ(rateWord(item, context, "mpeg4"), QString::fromLatin1(c.word));
  }
}

// Encoders without a quantiser scale get the VBR level in their own quality
// control; the bit rate of the item never reaches them then.
TEST(CodecChoice, VbrLevelsSpeakEachEncodersOwnQualityControl) {
  // The three levels run from best to smallest, but the scales differ in direction: a lower -crf
  // or -qscale is better, while libtheora's -q:v falls from 9 to 2. libvpx-vp9 needs -b:v 0 for
  // its -crf to mean constant quality; libvpx gets a high ceiling of 20M instead. A level past the
  // end is clamped, so 9 gives libx264 the -crf 33 of level 2.
  const struct {
    const char* engine;
    int level;
    const char* word;
  } cases[] = {
      {"mpeg2video", 1, "-qscale 4"},    {"libxvid", 2, "-qscale 100"},   {"wmv2", 0, "-qscale 0.01"},
      {"libx264", 0, "-crf 18"},          {"libx264", 2, "-crf 33"},        {"libx265", 1, "-crf 27"},
      {"libsvtav1", 2, "-crf 50"},        {"libvpx-vp9", 0, "-crf 24 -b:v 0"}, {"libvpx", 1, "-crf 20 -qmin 10 -qmax 36 -b:v 20M"},
      {"libtheora", 0, "-q:v 9"},         {"libtheora", 2, "-q:v 2"},       {"libx264", 9, "-crf 33"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.engine << " level " << c.level);
    TDVDItem item = keepEverythingItem();
    // A rate is asked for on purpose: if it slipped past the VBR setting, the result would read
    // -b:v 800k.
    item.VideoBitrate = 800000;
    BuildContext context;
    context.VbrChecked = true;
    context.VbrValue = c.level;
    EXPECT_EQ(rateWord(item, context, QString::fromLatin1(c.engine)), QString::fromLatin1(c.word));
  }
}

// The same name goes through both tables, and a name that is foreign to one of them comes back
// unchanged: opus as video stays opus, h264 as audio stays h264. A caller therefore gets no sign
// that a name was not translated.
TEST(CodecChoice, EncoderNamesReachFfmpegsEncoders) {
  const struct {
    const char* asked;
    const char* video;
    const char* audio;
  } cases[] = {
      {"h264", "libx264", "h264"},   {"hevc", "libx265", "hevc"},   {"av1", "libsvtav1", "av1"},
      {"vp9", "libvpx-vp9", "vp9"},  {"divx", "mpeg4", "divx"},     {"opus", "opus", "libopus"},
      {"mp3", "mp3", "libmp3lame"},  {"flac", "flac", "flac"},      {"mpeg2video", "mpeg2video", "mpeg2video"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(videoEngineOf(QString::fromLatin1(c.asked)), QString::fromLatin1(c.video));
    EXPECT_EQ(audioEngineOf(QString::fromLatin1(c.asked)), QString::fromLatin1(c.audio));
  }
  // libx264 runs at its own default speed; the slower encoders must bring speed words, whose exact
  // text is left open here.
  EXPECT_TRUE(speedWordsOf("libx264").isEmpty());
  for (const char* engine : {"libx265", "libsvtav1", "libvpx-vp9"}) {
    EXPECT_FALSE(speedWordsOf(QString::fromLatin1(engine)).isEmpty()) << engine;
  }
}

TEST(CodecChoice, AudioRateWordsKeepTheRangeOrFallBack) {
  const struct {
    int64_t bitsPerSecond;
    const char* word;
  } cases[] = {{-1, "-b:a 128k"},     {63999, "-b:a 128k"}, {64000, "-b:a 64k"}, {96500, "-b:a 96k"},
               {192000, "-b:a 192k"}, {192001, "-b:a 128k"}};
  // Both ends of the general range, 64000 and 192000, are accepted; one bit/s outside gives 128k,
  // not the nearer end. The range is tested before the cut to kbit/s, so 63999 falls back and
  // 96500 becomes 96k.
  for (const auto& c : cases) EXPECT_EQ(audioRateWordOf(c.bitsPerSecond), QString::fromLatin1(c.word)) << c.bitsPerSecond;

  // The disc encoders keep the rates their standards name.
  const struct {
    int64_t bitsPerSecond;
    const char* engine;
    int channels;
    const char* word;
  } disc[] = {{224000, "mp2", 2, "-b:a 224k"},  {384001, "mp2", 2, "-b:a 128k"}, {448000, "ac3", 2, "-b:a 448k"},
              {640000, "ac3", 6, "-b:a 640k"},  {192000, "ac3", 6, "-b:a 384k"}, {448000, "aac", 2, "-b:a 128k"}};
  // mp2 accepts up to 384000 and ac3 reaches 640000, both above the general limit, while aac at
  // 448000 still falls back to 128k. Six ac3 channels also raise the low end: 192000 becomes 384k,
  // although the general range would accept it.
  for (const auto& c : disc) {
    EXPECT_EQ(audioRateWordOf(c.bitsPerSecond, QString::fromLatin1(c.engine), c.channels), QString::fromLatin1(c.word))
        << c.engine << " " << c.bitsPerSecond;
  }
}

}  // namespace
