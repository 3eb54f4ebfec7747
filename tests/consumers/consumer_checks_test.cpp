// Converted files handed to the programs they are made for: MP4-family files
// whose index comes first, DVD and VOB files that dvdauthor takes, VCD and
// SVCD files that vcdimager takes, streams whose profile, level, rate, aspect
// and sound the readers (ffprobe, mediainfo, mkvmerge) report as the devices
// need them. Every file is made by Add video and the batch runner from the
// shipped catalogue, as a user makes it.
#include "ConsumerChecks.h"

#include "profiles/TileFacts.h"

#include "support/SampleDisc.h"
#include "support/ShippedCatalogue.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace ferrowind;
using namespace consumers;

namespace {

// The sources the table converts, each made once per build tree.
//   wide      2 s, 640 x 360 (16:9), 25 fps, stereo AAC at 44.1 kHz, in MP4
//   square    2 s, 320 x 240 (4:3), 25 fps, stereo AAC
//   ntsc      2 s, 320 x 240, 30000/1001 fps, stereo AAC
//   short     1 s, otherwise as square
//   surround  2 s, 320 x 240, 25 fps, 5.1 AC-3 at 48 kHz, in MKV
//   detail    2 s, 640 x 360, the test pattern under moving grain, no sound
//   gappy     8 s, 160 x 120 at 25 fps with every 200th picture left out
//             (its timestamps keep their places): its average rate is
//             24.875, its own rate 25
QString source(const QString& name) {
  const auto make = [name](const QString& path) -> bool {
    const QString tone = QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2");
    if (name == "wide.mp4") {
      return testmedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=2", "-f", "lavfi",
                                   "-i", tone.arg(44100).arg(2), "-ac", "2", "-c:v", "libx264", "-preset", "veryfast",
                                   "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path});
    }
    if (name == "square.mp4" || name == "ntsc.mp4" || name == "short.mp4") {
      const QString rate = name == "ntsc.mp4" ? "30000/1001" : "25";
      const int seconds = name == "short.mp4" ? 1 : 2;
      return testmedia::runFfmpeg({"-f", "lavfi", "-i",
                                   QStringLiteral("testsrc2=size=320x240:duration=%1:rate=").arg(seconds) + rate, "-f",
                                   "lavfi", "-i", tone.arg(44100).arg(seconds), "-ac", "2", "-c:v", "libx264", "-preset",
                                   "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path});
    }
    if (name == "surround.mkv") {
      return testmedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2", "-f", "lavfi",
                                   "-i", tone.arg(48000).arg(2), "-ac", "6", "-c:v", "libx264", "-preset", "veryfast",
                                   "-pix_fmt", "yuv420p", "-c:a", "ac3", "-b:a", "448k", "-shortest", path});
    }
    if (name == "detail.mp4") {
      return testmedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=2,noise=alls=20:allf=t",
                                   "-c:v", "libx264", "-preset", "veryfast", "-crf", "12", "-pix_fmt", "yuv420p", path});
    }
    if (name == "gappy.mkv") {
      return testmedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=8", "-vf",
                                   "select='not(eq(mod(n\\,200)\\,100))'", "-fps_mode", "passthrough", "-c:v",
                                   "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", path});
    }
    return false;
  };
  return testmedia::fixtureFile(QStringLiteral("consumers-") + name, make);
}

struct ConsumerCase {
  const char* profile;
  const char* source;
  // Checks the converted file; failures are reported with the case's name.
  std::function<void(const QString& file)> check;
  std::function<void(BuildContext&)> context = {};
};

// The frame and sound of a DVD: MPEG-2 at the norm's size and rate, the
// display aspect dvdauthor accepts, AC-3 at the profile's 448 kb/s and 48 kHz.
void expectDvd(const QString& file, const QString& norm, const QString& rate, const QString& aspect) {
  const StreamFacts video = streamFacts(file, "v:0");
  const StreamFacts audio = streamFacts(file, "a:0");
  EXPECT_EQ(video.codec, "mpeg2video");
  EXPECT_EQ(video.rate, rate);
  EXPECT_EQ(video.displayAspect, aspect);
  EXPECT_EQ(audio.codec, "ac3");
  EXPECT_EQ(audio.sampleRate, 48000);
  EXPECT_EQ(audio.bitRate, 448000);
  const ConsumerVerdict verdict = dvdauthorVerdict(file, norm);
  EXPECT_TRUE(verdict.accepted) << verdict.output.toStdString();
  EXPECT_TRUE(verdict.warnings.isEmpty()) << verdict.warnings.join('\n').toStdString();
}

void expectVcd(const QString& file, const QString& kind) {
  const StreamFacts video = streamFacts(file, "v:0");
  const StreamFacts audio = streamFacts(file, "a:0");
  EXPECT_EQ(audio.codec, "mp2");
  EXPECT_EQ(audio.bitRate, 224000);
  EXPECT_EQ(audio.sampleRate, 44100);
  // MPEG-1's pixel shapes come from a table: 4:3 within its nearest entry.
  EXPECT_NEAR(video.displayAspectValue, 4.0 / 3.0, 0.01) << video.displayAspect.toStdString();
  const ConsumerVerdict verdict = vcdimagerVerdict(file, kind);
  EXPECT_TRUE(verdict.accepted) << verdict.output.toStdString();
  EXPECT_TRUE(verdict.warnings.isEmpty()) << verdict.warnings.join('\n').toStdString();
}

void expectIndexFirst(const QString& file) {
  const QStringList boxes = topLevelBoxes(file);
  const qsizetype index = boxes.indexOf("moov");
  const qsizetype data = boxes.indexOf("mdat");
  ASSERT_GE(index, 0) << boxes.join(' ').toStdString();
  ASSERT_GE(data, 0) << boxes.join(' ').toStdString();
  EXPECT_LT(index, data) << boxes.join(' ').toStdString();
}

void expectDevice(const QString& file, const QString& profile, int highestLevel) {
  const StreamFacts video = streamFacts(file, "v:0");
  EXPECT_EQ(video.profile, profile);
  EXPECT_GT(video.level, 0);
  EXPECT_LE(video.level, highestLevel);
}

class ConsumerChecks : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

  // Runs the table: each case converts its source with its profile and hands
  // the one file it wrote to its check.
  void runCases(std::initializer_list<ConsumerCase> cases) {
    int n = 0;
    for (const ConsumerCase& c : cases) {
      SCOPED_TRACE(std::string(c.profile) + " from " + c.source);
      const QString input = source(QString::fromLatin1(c.source));
      ASSERT_FALSE(input.isEmpty());
      const QString folder = m_dir.filePath(QString::number(n++));
      const Conversion done = convertWithProfile(input, QString::fromLatin1(c.profile), folder, c.context);
      ASSERT_TRUE(done.failure.isEmpty()) << done.failure.toStdString();
      ASSERT_FALSE(done.output.isEmpty());
      c.check(done.output);
    }
  }

  QTemporaryDir m_dir;
};

}  // namespace

// Every MP4-family container puts its index before the media data, so that a
// file on a web server starts playing before it has all arrived.
TEST_F(ConsumerChecks, MpegFourFamilyFilesHaveTheirIndexFirst) {
  runCases({
      {"640x480 H.264 Video (*.mp4)", "square.mp4", expectIndexFirst},
      {"480x320 H.264 Video (*.m4v)", "square.mp4", expectIndexFirst},
      {"MOV Video (*.mov)", "square.mp4", expectIndexFirst},
      {"176x144 H.264 Video (*.3gp)", "square.mp4", expectIndexFirst},
      {"176x144 MPEG-4 Video (*.3g2)", "square.mp4", expectIndexFirst},
      {"M4A Audio (*.m4a)", "square.mp4", expectIndexFirst},
      {"ALAC Audio (*.m4a)", "square.mp4", expectIndexFirst},
      {"320x240 MPEG-4 Video (*.psp)", "square.mp4", expectIndexFirst},
      {"320x240 MPEG-4 Video (*.ipod)", "square.mp4", expectIndexFirst},
  });
}

// The rates written are the exact fractions the source and the profiles name.
TEST_F(ConsumerChecks, FrameRatesAreExactFractions) {
  const auto rateIs = [](const QString& rate) {
    return [rate](const QString& file) {
      const StreamFacts video = streamFacts(file, "v:0");
      EXPECT_EQ(video.rate, rate);
      EXPECT_EQ(video.averageRate, rate);
    };
  };
  runCases({
      // "29.97 fps" profiles are NTSC's 30000/1001, not 2997/100.
      {"640x480 H.264 Video (*.mp4)", "square.mp4", rateIs("30000/1001")},
      {"HD 720p H.264 Video (*.mkv)", "square.mp4", rateIs("30000/1001")},
      // "Smart Fit" keeps the source's own rate, whatever its average.
      {"MP4 Video (*.mp4)", "gappy.mkv", rateIs("25/1")},
      {"MP4 Video (*.mp4)", "ntsc.mp4", rateIs("30000/1001")},
  });
}

// DVD and VOB files are authored by dvdauthor without a warning: a 16:9
// picture is written anamorphic at 16:9, a 4:3 one at 4:3, never at the
// square-pixel 5:4 or 3:2 codes; the sound at the profile's 448 kb/s.
TEST_F(ConsumerChecks, DvdOutputsAuthorWithoutWarnings) {
  runCases({
      {"DVD Video PAL (*.mpg)", "wide.mp4", [](const QString& f) { expectDvd(f, "PAL", "25/1", "16:9"); }},
      {"DVD Video PAL (*.mpg)", "square.mp4", [](const QString& f) { expectDvd(f, "PAL", "25/1", "4:3"); }},
      {"DVD Video NTSC (*.mpg)", "ntsc.mp4", [](const QString& f) { expectDvd(f, "NTSC", "30000/1001", "4:3"); }},
      {"VOB Video (*.vob)", "wide.mp4", [](const QString& f) { expectDvd(f, "PAL", "25/1", "16:9"); }},
  });
}

// The titles of a DVD converted back to a DVD profile author as cleanly: a
// 4:3 title at 4:3, a 16:9 title anamorphic at 16:9, an NTSC title brought to
// the profile's PAL, its sound without timestamp steps.
TEST_F(ConsumerChecks, DvdTitlesConvertedToDvdAuthorWithoutWarnings) {
  REQUIRE_SAMPLE_DISC(disc);
  const TitleConversions done = convertDvdTitles(disc->iso, "DVD Video PAL (*.mpg)", m_dir.filePath("titles"));
  ASSERT_TRUE(done.failure.isEmpty()) << done.failure.toStdString();
  ASSERT_EQ(done.outputs.size(), 3) << done.outputs.join(' ').toStdString();
  const char* aspects[] = {"4:3", "16:9", "4:3"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(done.outputs[i].toStdString());
    expectDvd(done.outputs[i], "PAL", "25/1", aspects[i]);
  }
}

// VCD and SVCD files are taken by vcdimager without a warning: MP2 at exactly
// 224 kb/s and a picture shown at 4:3.
TEST_F(ConsumerChecks, VideoCdOutputsAreTakenByVcdimager) {
  runCases({
      {"VCD Video (*.mpg)", "wide.mp4", [](const QString& f) { expectVcd(f, "vcd2"); }},
      {"SVCD Video (*.mpg)", "square.mp4", [](const QString& f) { expectVcd(f, "svcd"); }},
  });
}

// Small-screen H.264 is Main at a level its picture fits (level 3.1 holds
// 854 x 480 at 30 fps); HD may stay High. MPEG-4 Part 2 names the Simple
// profile level of its size, as mediainfo reads it; 3GP sound is AAC at
// 22.05 kHz or more; an 854 x 480 picture has square pixels.
TEST_F(ConsumerChecks, DevicePicturesDeclareWhatTheyNeed) {
  runCases({
      {"854x480 H.264 Video (*.mp4)", "wide.mp4",
       [](const QString& f) {
         expectDevice(f, "Main", 31);
         EXPECT_EQ(streamFacts(f, "v:0").sampleAspect, "1:1");
       }},
      {"320x240 H.264 Video (*.mp4)", "square.mp4", [](const QString& f) { expectDevice(f, "Main", 21); }},
      {"176x144 H.264 Video (*.3gp)", "square.mp4",
       [](const QString& f) {
         expectDevice(f, "Main", 13);
         const StreamFacts audio = streamFacts(f, "a:0");
         EXPECT_EQ(audio.codec, "aac");
         EXPECT_GE(audio.sampleRate, 22050);
       }},
      {"HD 720p H.264 Video (*.mp4)", "square.mp4", [](const QString& f) { EXPECT_EQ(streamFacts(f, "v:0").profile, "High"); }},
      {"640x480 MPEG-4 Video (*.3gp)", "square.mp4",
       [](const QString& f) { EXPECT_EQ(mediainfoVideo(f, "%Format_Profile%"), "Simple@L4a"); }},
      {"320x240 MPEG-4 Video (*.mp4)", "square.mp4",
       [](const QString& f) { EXPECT_EQ(mediainfoVideo(f, "%Format_Profile%"), "Simple@L3"); }},
  });
}

// Lossless sound keeps every channel of a 5.1 source; AC-3 is written at
// 48 kHz wherever it goes; an MP4 source's brands do not become tags of an
// MKV (mkvmerge lists the file's tags).
TEST_F(ConsumerChecks, SoundKeepsWhatTheProfilePromises) {
  const auto channels = [](int count) {
    return [count](const QString& f) { EXPECT_EQ(streamFacts(f, "a:0").channels, count); };
  };
  runCases({
      {"FLAC Audio (*.flac)", "surround.mkv", channels(6)},
      {"ALAC Audio (*.m4a)", "surround.mkv", channels(6)},
      {"HD 1080p HEVC Video (*.mkv)", "square.mp4",
       [](const QString& f) {
         const StreamFacts audio = streamFacts(f, "a:0");
         EXPECT_EQ(audio.codec, "ac3");
         EXPECT_EQ(audio.sampleRate, 48000);
       }},
      {"MKV Video (*.mkv)", "square.mp4",
       [](const QString& f) {
         const QString tags = formatTags(f);
         EXPECT_FALSE(tags.contains("major_brand", Qt::CaseInsensitive)) << tags.toStdString();
         EXPECT_FALSE(tags.contains("compatible_brands", Qt::CaseInsensitive)) << tags.toStdString();
         const ConsumerVerdict verdict = mkvmergeVerdict(f);
         EXPECT_TRUE(verdict.accepted) << verdict.output.toStdString();
         EXPECT_FALSE(verdict.output.contains("major_brand")) << verdict.output.toStdString();
       }},
  });
}

namespace {

// Every white picture has its beep within 40 ms, from the first to the last.
void expectLipSync(const QString& file, int markers) {
  const QList<double> offsets = markerOffsetsMs(file);
  QStringList shown;
  for (double ms : offsets) shown << QString::number(ms, 'f', 0);
  EXPECT_EQ(offsets.size(), markers) << shown.join(' ').toStdString();
  double worst = 0;
  for (double ms : offsets) worst = std::max(worst, std::abs(ms));
  EXPECT_LE(worst, 40.0) << "offsets in ms: " << shown.join(' ').toStdString();
}

// 20 s whose sound packets overlap: their timestamps run 0.3 % closer than
// their samples, so counting samples would put the last beep 60 ms late.
QString overlappingSource() {
  return testmedia::fixtureFile("consumers-overlapping.mkv", [](const QString& path) {
    return makeMarkerClip(path, 20, "160x120", "25", 48000, 2,
                          {"-c:v", "libx264", "-preset", "veryfast", "-bf", "0", "-g", "25", "-c:a", "flac",
                           "-frame_size", "1024"},
                          0.997);
  });
}

}  // namespace

// Sound follows its timestamps through gaps and overlaps, in a container
// that keeps timestamps (MP4) and in one that counts samples (AVI).
TEST_F(ConsumerChecks, SoundOfAnIrregularSourceStaysWithItsPicture) {
  const QString input = overlappingSource();
  ASSERT_FALSE(input.isEmpty());
  for (const char* profile : {"MP4 Video (*.mp4)", "AVI MPEG-4 Video (*.avi)"}) {
    SCOPED_TRACE(profile);
    const Conversion done = convertWithProfile(input, profile, m_dir.filePath(profile));
    ASSERT_TRUE(done.failure.isEmpty()) << done.failure.toStdString();
    expectLipSync(done.output, 20);
  }
}

// A merge of unlike inputs (frame rates 25, 30 and 24; 44.1, 48 and 22.05 kHz;
// stereo and mono; MP4, MKV and MOV) keeps every beep with its picture, at the
// joins and throughout.
TEST_F(ConsumerChecks, MergedUnlikeInputsKeepSoundWithPicture) {
  const auto marker = [](const QString& name, const QString& size, const QString& rate, int sampleRate, int channels,
                         const QStringList& extra) {
    return testmedia::fixtureFile("consumers-marker-" + name, [=](const QString& path) {
      return makeMarkerClip(path, 4, size, rate, sampleRate, channels, extra);
    });
  };
  const QStringList inputs = {
      marker("25.mp4", "320x240", "25", 44100, 2, {"-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac"}),
      marker("30.mkv", "640x360", "30", 48000, 1, {"-c:v", "libx264", "-preset", "veryfast", "-c:a", "libopus"}),
      marker("24.mov", "320x240", "24", 22050, 2, {"-c:v", "mpeg4", "-c:a", "pcm_s16le"}),
  };
  for (const QString& input : inputs) ASSERT_FALSE(input.isEmpty());
  const Conversion done = mergeWithProfile(inputs, "MP4 Video (*.mp4)", m_dir.filePath("merged"));
  ASSERT_TRUE(done.failure.isEmpty()) << done.failure.toStdString();
  expectLipSync(done.output, 12);
}

// Every profile the Web page offers for the web plays in a current browser:
// Chromium loads it in a <video> element, seeks to the middle and plays to the
// end, decoding pictures. Profiles of formats browsers no longer play (Flash,
// Theora, RealMedia) say where they play instead.
TEST_F(ConsumerChecks, WebProfilesPlayInABrowser) {
  const QString input = source("short.mp4");
  ASSERT_FALSE(input.isEmpty());
  int web = 0;
  for (const TFormat& profile : testcatalogue::shippedCatalogue()) {
    if (profile.Category != 10 || tileFactsOf(profile.IconName).family != "web") continue;
    ++web;
    SCOPED_TRACE(profile.Name.toStdString());
    const Conversion done = convertWithProfile(input, profile.Name, m_dir.filePath(QString::number(web)));
    ASSERT_TRUE(done.failure.isEmpty()) << done.failure.toStdString();
    const BrowserPlayback playback = chromiumPlayback(done.output);
    EXPECT_TRUE(playback.ended) << playback.report.toStdString();
    EXPECT_GT(playback.decodedFrames, 0) << playback.report.toStdString();
    EXPECT_GT(playback.width, 0) << playback.report.toStdString();
  }
  EXPECT_GE(web, 10);
  for (const char* elsewhere : {"FLV Video for Flash Players (*.flv)", "SWF Video for Flash Players (*.swf)",
                                "OGG Theora Video for Players (*.ogg)", "RM Video for RealPlayer (*.rm)"}) {
    const int index = testcatalogue::profileByName(elsewhere);
    ASSERT_GE(index, 0) << elsewhere;
    EXPECT_EQ(tileFactsOf(testcatalogue::shippedCatalogue()[size_t(index)].IconName).family, "video") << elsewhere;
  }
}

// VP8's three VBR levels make three different files on a picture with detail,
// each smaller than the one above it.
TEST_F(ConsumerChecks, VpEightQualityLevelsDiffer) {
  const QString input = source("detail.mp4");
  ASSERT_FALSE(input.isEmpty());
  QList<qint64> sizes;
  for (int level = 0; level < 3; ++level) {
    const Conversion done =
        convertWithProfile(input, "WebM Video (*.webm)", m_dir.filePath(QStringLiteral("vbr%1").arg(level)),
                           [level](BuildContext& context) { context.VbrChecked = true, context.VbrValue = level; });
    ASSERT_TRUE(done.failure.isEmpty()) << done.failure.toStdString();
    EXPECT_EQ(streamFacts(done.output, "v:0").codec, "vp8");
    sizes << QFileInfo(done.output).size();
  }
  EXPECT_GT(sizes[0], sizes[1] * 1.2) << sizes[0] << " " << sizes[1];
  EXPECT_GT(sizes[1], sizes[2] * 1.2) << sizes[1] << " " << sizes[2];
}
