#include "sources/ItemJson.h"
#include "conversion/OutputWords.h"
#include "support/BuilderFixture.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace ferrowind;
using buildertest::keepEverythingItem;

namespace {

// The worker's words for an output as one text, the filter chain quoted as a
// command line writes it.
QString text(const TOutputOptions& output) {
  const QStringList words = outputWords(output);
  QString result;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const bool chain = i > 0 && words[i - 1] == QLatin1String("-vf");
    result += QLatin1Char(' ') + (chain ? QLatin1Char('"') + words[i] + QLatin1Char('"') : words[i]);
  }
  return result;
}

QString inputText(const TInputOptions& input) {
  return (input.AudioOnly ? QStringLiteral(" -vn") : QString()) + QStringLiteral(" -ss ") + secondsText(input.StartMicros);
}

struct Built {
  TInputOptions input;
  TOutputOptions output;
  TDVDItem item;
  int threads = 0;
};

Built build(TDVDItem item, BuildContext context, const EncoderLookup& lookup) {
  ThreadDemand demand;
  Built built;
  built.input = buildInputOptions(item);
  const QJsonObject asked = itemToJson(item);
  built.output = buildOutputOptions(item, context, lookup, demand);
  EXPECT_EQ(itemToJson(item), asked) << "the builder leaves the item as it is";
  normaliseForConversion(item);
  built.item = item;
  built.threads = demand.threads;
  return built;
}

class BuilderTest : public ::testing::Test {
protected:
  QTemporaryDir m_dir;
  buildertest::FakeEncoderLookup m_lookup;
  BuildContext context() const {
    BuildContext c;
    c.OutputFolder = m_dir.path();
    c.Processors = 1;
    return c;
  }
  Built build(const TDVDItem& item) const { return ::build(item, context(), m_lookup); }
  Built build(const TDVDItem& item, const BuildContext& c) const { return ::build(item, c, m_lookup); }
};

void setProfile(TDVDItem& item, const char* extension, const char* video, const char* audio) {
  item.Extension = QString::fromLatin1(extension);
  item.VideoEncoder = QString::fromLatin1(video);
  item.AudioEncoder = QString::fromLatin1(audio);
}

// The profile sets every value, equal to the source's where it can.
void setFixedValues(TDVDItem& item) {
  item.OutputWidth = item.SourceWidth;
  item.OutputHeight = item.SourceHeight;
  item.VideoBitrate = item.SourceBitrate;
  item.FrameRate = item.SourceFrameRate;
  item.SampleRate = item.SourceSampleRate;
  item.AudioBitrate = item.SourceAudioBitrate;
  item.ChannelCount = item.SourceChannels;
}

struct OptionCase {
  const char* name;
  std::function<void(TDVDItem&, BuildContext&)> setUp;
  const char* options;
  const char* fileSuffix;
};

TEST_F(BuilderTest, WholeOptionTextsForATableOfItems) {
  const OptionCase cases[] = {
      {"same container keeping every source value copies both streams, rates still written",
       [](TDVDItem&, BuildContext&) {},
       " -b:v 1000k -b:a 128k -ac 2 -ar 44100 -r 25 -c:a copy -c:v copy -aspect 1.33333333333333 -t 2.000000",
       ".avi"},
      {"H.264 MP4 profile",
       [](TDVDItem& i, BuildContext&) { setProfile(i, ".mp4", "H264", "AAC"), setFixedValues(i); },
       " -b:v 1000k -b:a 128k -movflags +faststart -ac 2 -ar 44100 -r 25 -c:a aac -astrict"
       " experimental -c:v libx264 -aspect 1.33333333333333 -profile:v main -level:v 3 -pix_fmt"
       " yuv420p -t 2.000000 -vf \"scale=640:480\"",
       ".mp4"},
      {"h264 source to AVI Xvid at Smart Fit rate gets twice the rate; same audio codec is copied",
       [](TDVDItem& i, BuildContext&) {
         i.SourcePath = "/in/clip.mp4", i.SourceExtension = "MP4", i.SourceVideoCodec = "h264";
         setProfile(i, ".avi", "XVID", "MP3");
       },
       " -b:v 2000k -b:a 128k -ac 2 -ar 44100 -r 25 -c:a copy -c:v libxvid -metadata major_brand="
       " -metadata minor_version= -metadata compatible_brands= -aspect 1.33333333333333 -t 2.000000 -vf"
       " \"scale=640:480\"",
       ".avi"},
      {"RMVB source to MP4 with the encoder unset: twice the rate, container codecs",
       [](TDVDItem& i, BuildContext&) {
         i.SourcePath = "/in/clip.rmvb", i.SourceExtension = "RMVB", i.SourceVideoCodec = "rv40",
         i.SourceAudioCodec = "cook", i.Extension = ".mp4";
       },
       " -b:v 2000k -b:a 128k -movflags +faststart -ac 2 -ar 44100 -r 25 -c:a aac -astrict"
       " experimental -c:v libx264 -aspect 1.33333333333333 -profile:v main -level:v 3 -pix_fmt"
       " yuv420p -t 2.000000 -vf \"scale=640:480\"",
       ".mp4"},
      {"RMVB source to AVI: four times the rate, the container's own codecs",
       [](TDVDItem& i, BuildContext&) {
         i.SourcePath = "/in/clip.rmvb", i.SourceExtension = "RMVB", i.SourceVideoCodec = "rv40",
         i.SourceAudioCodec = "cook";
       },
       " -b:v 4000k -b:a 128k -ac 2 -ar 44100 -r 25 -aspect 1.33333333333333 -level 4 -t 2.000000 -vf"
       " \"scale=640:480\"",
       ".avi"},
      {"PSP: its own format word, frame, rates and name",
       [](TDVDItem& i, BuildContext&) {
         setProfile(i, ".psp", "MPEG4", "AAC");
         i.OutputWidth = 320, i.OutputHeight = 240, i.VideoBitrate = 500000, i.FrameRate = 29.97,
         i.SampleRate = 24000, i.AudioBitrate = 64000, i.ChannelCount = 2;
       },
       " -b:v 500k -b:a 64k -f psp -movflags +faststart -ac 2 -ar 24000 -r 15000/1001 -c:a aac"
       " -astrict experimental -c:v mpeg4 -aspect 1.33333333333333 -level 2 -t 2.000000 -vf \"scale=320:240\"",
       "_psp.mp4"},
      {"DVD with PAL: target preset, mp2 turned into AC-3, a 4:3 picture fills the frame shown at 4:3",
       [](TDVDItem& i, BuildContext& c) {
         setProfile(i, ".dvd", "MPEG2VIDEO", "MP2");
         i.OutputWidth = 720, i.OutputHeight = 576, i.VideoBitrate = 5000000, i.FrameRate = 25,
         i.SampleRate = 48000, i.AudioBitrate = 192000, i.ChannelCount = 2;
         c.Norm = 1, c.NormText = "PAL";
       },
       " -b:v 5000k -b:a 192k -target pal-dvd -ac 2 -ar 48000 -c:a ac3 -c:v mpeg2video -aspect 4:3 -t"
       " 2.000000 -vf \"scale=720:576\"",
       "_pal_dvd.mpg"},
      {"DVD with Auto norm and a 25 fps source is built as PAL, keeping its name",
       [](TDVDItem& i, BuildContext&) {
         setProfile(i, ".dvd", "MPEG2VIDEO", "MP2");
         i.OutputWidth = 720, i.OutputHeight = 576, i.VideoBitrate = 5000000, i.FrameRate = 25,
         i.SampleRate = 48000, i.AudioBitrate = 192000, i.ChannelCount = 2;
       },
       " -b:v 5000k -b:a 192k -target pal-dvd -ac 2 -ar 48000 -c:a ac3 -c:v mpeg2video -aspect 4:3 -t"
       " 2.000000 -vf \"scale=720:576\"",
       "_auto_dvd.mpg"},
      {"DVD with Auto norm and a 29.97 fps source is built as NTSC",
       [](TDVDItem& i, BuildContext&) {
         setProfile(i, ".dvd", "MPEG2VIDEO", "MP2");
         i.SourceFrameRate = 30000.0 / 1001;
         i.OutputWidth = 720, i.OutputHeight = 576, i.VideoBitrate = 5000000, i.FrameRate = 25,
         i.SampleRate = 48000, i.AudioBitrate = 192000, i.ChannelCount = 2;
       },
       " -b:v 5000k -b:a 192k -target ntsc-dvd -ac 2 -ar 48000 -c:a ac3 -c:v mpeg2video -aspect 4:3 -t"
       " 2.000000 -vf \"scale=720:480\"",
       "_auto_dvd.mpg"},
      {"1280x720 16:9 to 640x480 gets top and bottom bars",
       [](TDVDItem& i, BuildContext&) {
         i.SourceWidth = 1280, i.SourceHeight = 720, i.SourceAspectText = "1.77777777777778";
         setProfile(i, ".mp4", "H264", "AAC"), setFixedValues(i);
         i.OutputWidth = 640, i.OutputHeight = 480;
       },
       " -b:v 1000k -b:a 128k -movflags +faststart -ac 2 -ar 44100 -r 25 -c:a aac -astrict"
       " experimental -c:v libx264 -aspect 1.33333333333333 -profile:v main -level:v 3 -pix_fmt"
       " yuv420p -t 2.000000 -vf \"pad=1280:960:0:120:black,scale=640:480\"",
       ".mp4"},
      {"720x480 4:3 kept in AVI still runs the letterbox: side bars",
       [](TDVDItem& i, BuildContext&) {
         i.SourceWidth = 720, i.SourceHeight = 480;
         i.VideoEncoder = "XVID";
       },
       " -b:v 1000k -b:a 128k -ac 2 -ar 44100 -r 25 -c:a copy -c:v libxvid -aspect 1.5 -t 2.000000"
       " -vf \"pad=808:480:44:0:black,scale=720:480\"",
       ".avi"},
      {"a crop changes the picture, so the video is encoded, cropped and scaled",
       [](TDVDItem& i, BuildContext&) {
         i.CropEnabled = true, i.CropLeft = 10, i.CropRight = 630, i.CropTop = 20, i.CropBottom = 460;
       },
       " -b:v 1000k -b:a 128k -ac 2 -ar 44100 -r 25 -c:a copy -aspect 1.33333333333333 -level 4 -t 2.000000"
       " -vf \"crop=620:440:10:20,scale=640:480\"",
       ".avi"},
      {"a crop as large as the picture is no crop",
       [](TDVDItem& i, BuildContext&) {
         i.CropEnabled = true, i.CropLeft = 0, i.CropRight = 640, i.CropTop = 0, i.CropBottom = 480;
       },
       " -b:v 1000k -b:a 128k -ac 2 -ar 44100 -r 25 -c:a copy -c:v copy -aspect 1.33333333333333 -t 2.000000",
       ".avi"},
      {"audio-only output: -vn, no frame rate, video rate or scale; Default encoder counts as unset",
       [](TDVDItem& i, BuildContext&) {
         setProfile(i, ".mp3", "Default", "MP3");
         i.OutputWidth = 0, i.OutputHeight = 0, i.Effects.Brightness = 20;
       },
       " -b:a 128k -ac 2 -ar 44100 -c:a copy -vn -aspect 1.33333333333333 -t 2.000000", ".mp3"},
      {"volume, trim and disabled subtitles",
       [](TDVDItem& i, BuildContext&) {
         i.Volume = 200, i.TrimStart = 1500000, i.TrimEnd = 4000000, i.SubtitleChoice = 1;
       },
       " -vol 200 -b:v 1000k -b:a 128k -ac 2 -ar 44100 -r 25 -c:a copy -c:v copy"
       " -aspect 1.33333333333333 -t 2.500000 -sn",
       ".avi"},
      {"DVD title kept at its size speaks its own aspect; DVD mode writes no subtitle word",
       [](TDVDItem& i, BuildContext& c) {
         i.TitleInfo.AspectCode = DVD_ASPECT_16_9, i.SubtitleChoice = 1;
         i.SourcePath = "opendvd:/disc|1|1|3", i.SourceExtension = "DVD", i.SourceVideoCodec = "";
         i.SourceAudioCodec = "";
         setProfile(i, ".mp4", "H264", "AAC");
         c.DvdMode = true;
       },
       " -b:v 3000k -b:a 128k -movflags +faststart -ac 2 -ar 44100 -r 25 -c:a aac -astrict"
       " experimental -c:v libx264 -aspect 16:9 -profile:v main -level:v 3 -pix_fmt yuv420p -t 2.000000 -vf"
       " \"scale=640:480\"",
       ".mp4"},
      {"DivX: MPEG-4 with the DivX tag",
       [](TDVDItem& i, BuildContext&) { i.VideoEncoder = "DIVX", i.VideoBitrate = 800000; },
       " -b:v 800k -b:a 128k -ac 2 -ar 44100 -r 25 -c:a copy -c:v mpeg4 -vstrict unofficial -tag:v DIVX"
       " -aspect 1.33333333333333 -level 4 -t 2.000000 -vf \"scale=640:480\"",
       ".avi"},
      {"MKV: H.264, AC-3 and subtitles copied",
       [](TDVDItem& i, BuildContext&) { setProfile(i, ".mkv", "Smart Fit", "Smart Fit"); },
       " -b:v 500k -b:a 128k -ac 2 -ar 48000 -r 25 -c:a ac3 -c:v libx264 -aspect 1.33333333333333"
       " -profile:v main -level:v 3 -pix_fmt yuv420p -t 2.000000 -c:s copy -vf \"scale=640:480\"",
       ".mkv"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDVDItem item = keepEverythingItem();
    BuildContext ctx = context();
    c.setUp(item, ctx);
    const Built built = build(item, ctx);
    EXPECT_EQ(text(built.output), QString::fromLatin1(c.options));
    EXPECT_EQ(built.output.FileName, m_dir.path() + "/clip_avi_Output_1" + QString::fromLatin1(c.fileSuffix));
  }
}

// Words that a rule adds, checked in the built text with their neighbours'
// spaces so that "-ac 2" does not match "-ac 26".
bool hasWords(const QString& options, const QString& words) {
  return (options + QLatin1Char(' ')).contains(QLatin1Char(' ') + words + QLatin1Char(' '));
}

struct WordCase {
  const char* name;
  std::function<void(TDVDItem&, BuildContext&)> setUp;
  const char* words;
};

TEST_F(BuilderTest, RuleWordsForChannelsRatesQualityAndContainers) {
  const WordCase cases[] = {
      {"audio rate 48000 is out of range", [](TDVDItem& i, BuildContext&) { i.AudioBitrate = 48000; }, "-b:a 128k"},
      {"audio rate 256000 is out of range", [](TDVDItem& i, BuildContext&) { i.AudioBitrate = 256000; }, "-b:a 128k"},
      {"audio rate 64000", [](TDVDItem& i, BuildContext&) { i.AudioBitrate = 64000; }, "-b:a 64k"},
      {"5.1 source, Smart Fit channels, MP3",
       [](TDVDItem& i, BuildContext&) { i.SourceChannels = 6, i.AudioEncoder = "MP3"; }, "-ac 2"},
      {"5.1 source, Smart Fit channels, AC3: six channels at a six-channel rate, at 48 kHz",
       [](TDVDItem& i, BuildContext&) {
         i.SourceChannels = 6, i.AudioEncoder = "AC3", i.VideoEncoder = "XVID";
       }, "-b:a 384k -ac 6 -ar 48000 -r 25 -c:a ac3"},
      {"four channels asked with AAC become six",
       [](TDVDItem& i, BuildContext&) { i.ChannelCount = 4, i.AudioEncoder = "AAC"; }, "-ac 6"},
      {"mono asked", [](TDVDItem& i, BuildContext&) { i.ChannelCount = 1; }, "-ac 1"},
      {"29.97 source at Smart Fit", [](TDVDItem& i, BuildContext&) { i.SourceFrameRate = 30000.0 / 1001; }, "-r 30000/1001"},
      {"30 fps source at Smart Fit", [](TDVDItem& i, BuildContext&) { i.SourceFrameRate = 30; }, "-r 24000/1001"},
      {"10 fps source at Smart Fit", [](TDVDItem& i, BuildContext&) { i.SourceFrameRate = 10; }, "-r 24000/1001"},
      {"VBR Highest", [](TDVDItem&, BuildContext& c) { c.VbrChecked = true, c.VbrValue = 0; }, "-qscale 0.01 -b:a 128k"},
      {"VBR Medium", [](TDVDItem&, BuildContext& c) { c.VbrChecked = true, c.VbrValue = 1; }, "-qscale 4 -b:a 128k"},
      {"VBR Lowest", [](TDVDItem&, BuildContext& c) { c.VbrChecked = true, c.VbrValue = 2; }, "-qscale 100 -b:a 128k"},
      {"DVD mode, other encoder: 0.8 of the source rate",
       [](TDVDItem& i, BuildContext& c) { c.DvdMode = true, i.VideoEncoder = "MPEG4"; }, "-b:v 800k"},
      {"AVC1 is H.264", [](TDVDItem& i, BuildContext&) { setProfile(i, ".mp4", "AVC1", "AAC"); }, "-c:v libx264"},
      {"3GP with AAC keeps the sound's channels and rate: the speech demands are AMR's",
       [](TDVDItem& i, BuildContext&) { setProfile(i, ".3gp", "MPEG4", "AAC"); },
       "-b:a 128k -movflags +faststart -ac 2 -ar 44100 -r 25 -c:a aac"},
      {"3GP with AAC asked at 8000 Hz gets 22050",
       [](TDVDItem& i, BuildContext&) { setProfile(i, ".3gp", "MPEG4", "AAC"), i.SampleRate = 8000; },
       "-ar 22050"},
      {"FLV: odd sample rate becomes 44100",
       [](TDVDItem& i, BuildContext&) { setProfile(i, ".flv", "FLV", "MP3"), i.SampleRate = 48000; },
       "-ar 44100 -r 25 -c:a libmp3lame -c:v flv"},
      {"WebM", [](TDVDItem& i, BuildContext&) { setProfile(i, ".webm", "Smart Fit", "Smart Fit"); },
       "-f webm -ac 2 -ar 44100 -r 25 -c:a libvorbis -c:v libvpx"},
      {"WMV", [](TDVDItem& i, BuildContext&) { setProfile(i, ".wmv", "Smart Fit", "Smart Fit"); },
       "-c:a wmav2 -c:v wmv2"},
      {"OGG", [](TDVDItem& i, BuildContext&) { setProfile(i, ".ogg", "Smart Fit", "Smart Fit"); },
       "-c:a libvorbis -c:v libtheora"},
      {"WMA", [](TDVDItem& i, BuildContext&) { setProfile(i, ".wma", "Smart Fit", "WMAV2"); },
       "-c:a wmav2 -vn"},
      {"MOV with the first audio entry gets AAC",
       [](TDVDItem& i, BuildContext&) { setProfile(i, ".mov", "H264", "Smart Fit"); }, "-c:a aac"},
      {"DV from a 30 fps source is brought to 25",
       [](TDVDItem& i, BuildContext&) {
         setProfile(i, ".dv", "DVVIDEO", "PCM_S16LE"), i.SourceFrameRate = 30;
         i.OutputWidth = 720, i.OutputHeight = 576;
       },
       "-r 25 -c:a pcm_s16le -c:v dvvideo"},
      {"VOB with Auto norm and a 25 fps source", [](TDVDItem& i, BuildContext&) {
         setProfile(i, ".vob", "MPEG2VIDEO", "MP2"), i.OutputWidth = 720, i.OutputHeight = 576;
       }, "-target pal-dvd -ac 2 -ar 48000 -c:a ac3 -c:v mpeg2video"},
      {"VCD with Auto norm and a 59.94 fps source", [](TDVDItem& i, BuildContext&) {
         setProfile(i, ".vcd", "MPEG1VIDEO", "MP2"), i.OutputWidth = 352, i.OutputHeight = 288;
         i.SourceFrameRate = 60000.0 / 1001;
       }, "-target ntsc-vcd"},
      {"SVCD with Auto norm and a 50 fps source", [](TDVDItem& i, BuildContext&) {
         setProfile(i, ".svcd", "MPEG2VIDEO", "MP2"), i.OutputWidth = 480, i.OutputHeight = 576;
         i.SourceFrameRate = 50;
       }, "-target pal-svcd"},
      {"VOB with NTSC", [](TDVDItem& i, BuildContext& c) {
         setProfile(i, ".vob", "MPEG2VIDEO", "AC3"), i.OutputWidth = 720, i.OutputHeight = 480;
         c.Norm = 2, c.NormText = "NTSC";
       }, "-target ntsc-dvd"},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDVDItem item = keepEverythingItem();
    BuildContext ctx = context();
    c.setUp(item, ctx);
    const QString options = text(build(item, ctx).output);
    EXPECT_TRUE(hasWords(options, QString::fromLatin1(c.words))) << options.toStdString();
  }
}

// A merged output is one frame for all its inputs, each fitted into it before
// the join; the last row's own bars and scale would distort the others.
TEST_F(BuilderTest, MergedOutputsTakeTheirFrameFromTheLastRowOrTheFirstInput) {
  struct MergeCase {
    const char* name;
    std::function<void(TDVDItem&, BuildContext&)> setUp;
    FrameSize joinFrame;
    const char* words;
  } cases[] = {
      {"the row keeps the source's size: the first input's frame",
       [](TDVDItem& i, BuildContext&) { setProfile(i, ".mp4", "H264", "AAC"); }, {640, 360},
       "-aspect 1.77777777777778 -profile:v main"},
      {"Smart Fit size equals the row's own source: the first input's frame",
       [](TDVDItem& i, BuildContext&) {
         setProfile(i, ".mp4", "H264", "AAC"), i.OutputWidth = 480, i.OutputHeight = 640;
       }, {640, 360}, "-aspect 1.77777777777778 -profile:v main"},
      {"the row asks a size: that size",
       [](TDVDItem& i, BuildContext&) {
         setProfile(i, ".mp4", "H264", "AAC"), i.OutputWidth = 1280, i.OutputHeight = 720;
       }, {1280, 720}, "-aspect 1.77777777777778 -t 2.000000"},
      {"a container with its own frame: that frame",
       [](TDVDItem& i, BuildContext&) { setProfile(i, ".psp", "MPEG4", "AAC"); }, {320, 240},
       "-aspect 1.33333333333333 -t 2.000000"},
      {"DVD at Auto: the norm of the first input's rate and its frame",
       [](TDVDItem& i, BuildContext& c) {
         setProfile(i, ".dvd", "MPEG2VIDEO", "AC3"), i.OutputWidth = 720, i.OutputHeight = 576;
         c.MergeFirstFrameRate = 30000.0 / 1001;
       }, {720, 480}, "-target ntsc-dvd"},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDVDItem item = keepEverythingItem();
    item.SourceWidth = 480, item.SourceHeight = 640, item.SourceAspectText = "0.75";
    BuildContext ctx = context();
    ctx.Merge = true;
    ctx.MergeFirstFrame = {640, 360};
    ctx.MergeFirstFrameRate = 25;
    c.setUp(item, ctx);
    const Built built = build(item, ctx);
    EXPECT_TRUE(built.output.Join);
    EXPECT_EQ(built.output.JoinFrame, c.joinFrame);
    EXPECT_FALSE(text(built.output).contains("-vf")) << text(built.output).toStdString();
    EXPECT_TRUE(hasWords(text(built.output), QString::fromLatin1(c.words))) << text(built.output).toStdString();
  }
  // Without a merge there is no joined frame.
  TDVDItem item = keepEverythingItem();
  setProfile(item, ".mp4", "H264", "AAC");
  EXPECT_FALSE(build(item).output.JoinFrame.isSet());
}

TEST_F(BuilderTest, CopiedVideoIsNeverFiltered) {
  // Same size in AVI runs the letterbox and adds a scale; the stream is copied.
  const QString options = text(build(keepEverythingItem()).output);
  EXPECT_TRUE(options.contains("-c:v copy"));
  EXPECT_FALSE(options.contains("-vf"));
}

TEST_F(BuilderTest, DefaultEncoderCountsAsUnsetEverywhere) {
  TDVDItem item = keepEverythingItem();
  setProfile(item, ".mp4", "Default", "default");
  item.SourceChannels = 6;
  const Built built = build(item);
  EXPECT_EQ(built.item.VideoEncoder, QString());
  EXPECT_EQ(built.item.AudioEncoder, QString());
  EXPECT_TRUE(hasWords(text(built.output), "-ac 6"));  // the container's AAC decides
  EXPECT_TRUE(hasWords(text(built.output), "-c:v libx264"));
  EXPECT_FALSE(text(built.output).contains("default", Qt::CaseInsensitive));
}

TEST_F(BuilderTest, ItemIsWrittenBack) {
  TDVDItem item = keepEverythingItem();
  item.VideoEncoder = "Xvid";
  item.AudioEncoder = "-1";
  item.Effects.Noise = 3;
  const Built built = build(item);
  EXPECT_EQ(built.item.OutputWidth, 640);
  EXPECT_EQ(built.item.OutputHeight, 480);
  EXPECT_EQ(built.item.VideoEncoder, QString("xvid"));
  EXPECT_EQ(built.item.AudioEncoder, QString());
  EXPECT_TRUE(built.item.HasEffects);
  // Building again from the written-back item gives the same words.
  EXPECT_EQ(text(build(built.item).output), text(built.output));
}

TEST_F(BuilderTest, EffectHooksRunOnTheSmallerPicture) {
  struct HookCase {
    int outputWidth, outputHeight, brightness;
    bool input, output;
  } cases[] = {
      {1280, 960, 10, true, false}, {320, 240, 10, false, true}, {640, 480, 10, false, true},
      {640, 480, 0, false, false},  {0, 0, 10, false, false},
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outputWidth << "x" << c.outputHeight << " b" << c.brightness);
    TDVDItem item = keepEverythingItem();
    item.OutputWidth = c.outputWidth, item.OutputHeight = c.outputHeight, item.Effects.Brightness = c.brightness;
    const Built built = build(item);
    EXPECT_EQ(built.output.VideoInputHook, c.input);
    EXPECT_EQ(built.output.VideoOutputHook, c.output);
    if (c.brightness) {
      EXPECT_FALSE(text(built.output).contains("-c:v copy"));
    }
  }
}

TEST_F(BuilderTest, ThreadDemandAndThreadWords) {
  struct ThreadCase {
    const char* extension;
    const char* video;
    int processors;
    int demand;
    bool threadsWord;
  } cases[] = {
      {".mp4", "H264", 2, 2, true},  {".mp4", "H264", 1, 0, false}, {".mkv", "H264", 2, 4, true},
      {".mov", "MPEG4", 2, 0, false}, {".m4v", "Smart Fit", 4, 4, false}, {".avi", "XVID", 2, 0, false},
  };
  for (const ThreadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.extension << " " << c.video << " N=" << c.processors);
    TDVDItem item = keepEverythingItem();
    setProfile(item, c.extension, c.video, "AAC");
    item.VideoBitrate = 800000;  // no stream copy
    BuildContext ctx = context();
    ctx.Processors = c.processors;
    const Built built = build(item, ctx);
    EXPECT_EQ(built.threads, c.demand);
    EXPECT_EQ(hasWords(text(built.output), QStringLiteral("-threads %1").arg(c.processors)), c.threadsWord);
  }
  // The counter adds up over a batch.
  ThreadDemand demand;
  BuildContext ctx = context();
  ctx.Processors = 2;
  for (int i = 0; i < 3; ++i) {
    TDVDItem item = keepEverythingItem();
    setProfile(item, ".mkv", "H264", "AAC");
    buildOutputOptions(item, ctx, m_lookup, demand);
  }
  EXPECT_EQ(demand.threads, 12);
}

TEST_F(BuilderTest, OutputNamesAvoidExistingFiles) {
  TDVDItem item = keepEverythingItem();
  item.OutputFileName = "dir/../name.with.dots";
  BuildContext ctx = context();
  ctx.OutputFolder = m_dir.path() + "/";
  const QString base = m_dir.path() + "/name.with";
  EXPECT_EQ(build(item, ctx).output.FileName, base + ".avi");
  ASSERT_TRUE(testmedia::writeFile(base + ".avi", "x"));
  EXPECT_EQ(build(item, ctx).output.FileName, base + "_(new_1).avi");
  ASSERT_TRUE(testmedia::writeFile(base + "_(new_1).avi", "x"));
  EXPECT_EQ(build(item, ctx).output.FileName, base + "_(new_2).avi");
  ctx.Merge = true;
  EXPECT_TRUE(build(item, ctx).output.Join);
}

TEST_F(BuilderTest, InputOptions) {
  struct InputCase {
    const char* path;
    int64_t trimStart;
    const char* options;
  } cases[] = {
      {"/m/song.mp3", 0, " -vn -ss 0.000000"},        {"/m/Song.FLAC", 0, " -vn -ss 0.000000"},
      {"/m/clip.avi", 1500000, " -ss 1.500000"},    {"/m/clip", 0, " -ss 0.000000"},
      {"/m/clip.mp", 0, " -ss 0.000000"},             {"/m/a.b/clip", 250000, " -ss 0.250000"},
      {"opendvd:/dev/sr0|1|1|3", 0, " -ss 0.000000"},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.path);
    TDVDItem item = keepEverythingItem();
    item.SourcePath = QString::fromLatin1(c.path);
    item.TrimStart = c.trimStart;
    const TInputOptions input = buildInputOptions(item);
    EXPECT_EQ(input.FileName, QString::fromLatin1(c.path));
    EXPECT_EQ(inputText(input), QString::fromLatin1(c.options));
  }
}

TEST(BuilderLookupTest, AacEncoderPrefersLibfaacAndUnknownFormatsCompareEmpty) {
  buildertest::TableLookup lookup;
  lookup.encoders << "libfaac";
  TDVDItem item = keepEverythingItem();
  setProfile(item, ".mp4", "MPEG4", "AAC");
  item.VideoBitrate = 800000;
  BuildContext ctx;
  ctx.OutputFolder = QDir::tempPath();
  ThreadDemand demand;
  TOutputOptions output = buildOutputOptions(item, ctx, lookup, demand);
  EXPECT_TRUE(hasWords(text(output), "-c:a libfaac -c:v mpeg4"));
  EXPECT_FALSE(text(output).contains("astrict"));

  // Neither the container nor the source codec is known: empty names compare
  // equal, so both streams are copied.
  item = keepEverythingItem();
  item.Extension = ".xyz";
  output = buildOutputOptions(item, ctx, lookup, demand);
  EXPECT_TRUE(hasWords(text(output), "-c:a copy -c:v copy"));
}

}  // namespace
