// The built words run through the real ffmpeg tool on small clips: whatever
// the builder writes for typical items, the tool must accept and finish.
#include "media/transcode/FfmpegEncoderLookup.h"
#include "conversion/OutputWords.h"
#include "support/BuilderFixture.h"
#include "support/TestMedia.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace ferrowind;

namespace {


struct Clip {
  QString path;
  int width, height;
  double fps;
};

// Starts from the item that keeps everything and fills in what the builder would know of this
// clip. The aspect is written with 15 significant digits, so 320x240 becomes 1.33333333333333.
TDVDItem itemFor(const Clip& clip) {
  TDVDItem item = buildertest::keepEverythingItem();
  item.SourcePath = clip.path;
  item.SourceWidth = clip.width;
  item.SourceHeight = clip.height;
  item.SourceFrameRate = clip.fps;
  item.SourceAspectText = QString::number(double(clip.width) / clip.height, 'g', 15);
  item.TrimEnd = 1000000;
  item.OutputFileName = "out";
  return item;
}

// One item to build and run. The setup receives an item and a context that already hold the common
// values and changes just what its case is about.
struct RunCase {
  const char* name;
  int clip;  // 0: 320x240 at 25, 1: 1280x720 at 30
  std::function<void(TDVDItem&, BuildContext&)> setUp;
  bool hasVideo = true;
};

TEST(BuilderFfmpegTest, BuiltOptionsRunThroughTheTool) {
  QTemporaryDir dir;
  // The spaces in the names are deliberate input: the words go to the tool as a list, so a path
  // must arrive whole without any quoting.
  const Clip clips[] = {{dir.filePath("small clip.avi"), 320, 240, 25},
                        {dir.filePath("wide clip.avi"), 1280, 720, 30}};
  for (const Clip& clip : clips) {
    ASSERT_TRUE(testmedia::makeClip(clip.path, 1, clip.width, clip.height, clip.fps, true));
  }
  // Makes a setup for the cases that differ only in extension and encoders. The inner lambda keeps
  // copies of the three pointers, which point at string literals and so stay valid as long as the
  // table.
  auto profile = [](const char* ext, const char* video, const char* audio) {
    return [=](TDVDItem& i, BuildContext&) {
      i.Extension = ext, i.VideoEncoder = video, i.AudioEncoder = audio;
    };
  };
  const RunCase cases[] = {
      {"copy both streams", 0, [](TDVDItem&, BuildContext&) {}},
      {"H.264 MP4 smaller, 2 threads", 1,
       [](TDVDItem& i, BuildContext& c) {
         i.Extension = ".mp4", i.VideoEncoder = "H264", i.AudioEncoder = "AAC";
         // This one case changes the shape from 16:9 to 4:3 and the rate from 30 to 25 frames a
         // second, besides setting a bitrate.
         i.OutputWidth = 640, i.OutputHeight = 480, i.VideoBitrate = 800000, i.FrameRate = 25;
         c.Processors = 2;
       }},
      {"AVC1 and Default", 0, profile(".mp4", "AVC1", "Default")},
      {"Xvid AVI with side bars", 0,
       [](TDVDItem& i, BuildContext&) { i.VideoEncoder = "XVID", i.OutputWidth = 360, i.OutputHeight = 240; }},
      {"DivX AVI", 0, profile(".avi", "DIVX", "MP3")},
      {"crop and scale", 1,
       [](TDVDItem& i, BuildContext&) {
         // The four crop values are edges in the source picture, not margins: 60 and 660 as
         // margins would use up all 720 rows. As edges they keep 1000x600 pixels, which are then
         // scaled to 320x240.
         i.CropEnabled = true, i.CropLeft = 100, i.CropRight = 1100, i.CropTop = 60, i.CropBottom = 660;
         i.OutputWidth = 320, i.OutputHeight = 240;
       }},
      {"DVD PAL from a larger source", 1,
       [](TDVDItem& i, BuildContext& c) {
         i.Extension = ".dvd", i.VideoEncoder = "MPEG2VIDEO", i.AudioEncoder = "MP2";
         i.OutputWidth = 720, i.OutputHeight = 576, i.VideoBitrate = 4000000, i.SampleRate = 48000;
         i.AudioBitrate = 192000;
         // The norm is given twice, as a number and as its text, and the two must agree: 1 goes
         // with PAL here and 2 with NTSC below.
         c.Norm = 1, c.NormText = "PAL";
       }},
      {"DVD with Auto norm", 0,
       [](TDVDItem& i, BuildContext&) {
         // The norm in the context is left at its default, so the builder has to cope with a DVD
         // output for which none was chosen.
         i.Extension = ".dvd", i.VideoEncoder = "MPEG2VIDEO", i.AudioEncoder = "MP2";
         i.OutputWidth = 720, i.OutputHeight = 576, i.VideoBitrate = 4000000;
       }},
      {"VOB NTSC", 0,
       [](TDVDItem& i, BuildContext& c) {
         i.Extension = ".vob", i.VideoEncoder = "MPEG2VIDEO", i.AudioEncoder = "MP2";
         i.OutputWidth = 720, i.OutputHeight = 480, i.VideoBitrate = 4000000, i.SampleRate = 48000;
         c.Norm = 2, c.NormText = "NTSC";
       }},
      {"VCD NTSC", 0,
       [](TDVDItem& i, BuildContext& c) {
         i.Extension = ".vcd", i.VideoEncoder = "MPEG1VIDEO", i.AudioEncoder = "MP2";
         i.OutputWidth = 352, i.OutputHeight = 240, i.VideoBitrate = 1150000, i.SampleRate = 44100;
         c.Norm = 2, c.NormText = "NTSC";
       }},
      {"DV from a 30 fps source", 1,
       [](TDVDItem& i, BuildContext&) {
         // DV ties the frame rate to the picture size, and 720x576 means 25 frames a second. The
         // tool refuses the 30 fps source unless the words also convert its rate.
         i.Extension = ".dv", i.VideoEncoder = "DVVIDEO", i.AudioEncoder = "PCM_S16LE";
         i.OutputWidth = 720, i.OutputHeight = 576, i.SampleRate = 48000;
       }},
      {"MKV", 0, profile(".mkv", "Smart Fit", "Smart Fit")},
      {"PSP", 0, profile(".psp", "MPEG4", "AAC")},
      {"WebM", 0, profile(".webm", "LIBVPX", "LIBVORBIS")},
      {"WMV", 0, profile(".wmv", "WMV2", "WMAV2")},
      {"3GP", 0, profile(".3gp", "MPEG4", "AAC")},
      {"FLV", 0, [](TDVDItem& i, BuildContext&) {
         i.Extension = ".flv", i.VideoEncoder = "FLV", i.AudioEncoder = "MP3", i.SampleRate = 48000;
       }},
      {"VBR MOV, volume", 0, [](TDVDItem& i, BuildContext& c) {
         i.Extension = ".mov", i.VideoEncoder = "MPEG4", i.AudioEncoder = "AAC", i.Volume = 100;
         c.VbrChecked = true, c.VbrValue = 1;
       }},
      {"MP3 audio only", 0,
       [](TDVDItem& i, BuildContext&) {
         // An output without pictures has a size of 0 by 0, which must not reach the tool as a
         // scale or a size.
         i.Extension = ".mp3", i.VideoEncoder = "Default", i.AudioEncoder = "MP3";
         i.OutputWidth = 0, i.OutputHeight = 0, i.AudioBitrate = 96000;
       }, false},
  };
  const FfmpegEncoderLookup lookup;
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDVDItem item = itemFor(clips[c.clip]);
    BuildContext context;
    // Each case writes into a folder of its own. The file name is "out" for all of them and
    // several share an extension, and with -n the tool fails instead of overwriting an existing
    // file.
    context.OutputFolder = dir.filePath(QString::fromLatin1(c.name).replace(' ', '_'));
    context.Processors = 1;
    ASSERT_TRUE(QDir().mkpath(context.OutputFolder));
    // Runs after the common values are set, so that a case can override them, as the one with two
    // threads does with Processors.
    c.setUp(item, context);
    // The builder reports the threads it wants through this argument. The test needs it for the
    // call but does not look at it.
    ThreadDemand demand;
    const TInputOptions input = buildInputOptions(item);
    const TOutputOptions output = buildOutputOptions(item, context, lookup, demand);
    // The words the planner renders from the typed fields.
    const QStringList args = QStringList{"-nostdin", "-loglevel", "error", "-n", "-ss", secondsText(input.StartMicros)} +
                             inputWords(input) + QStringList{"-i", "file:" + input.FileName} + outputWords(output) +
                             QStringList{"file:" + output.FileName};
    QString out, err;
    // An expectation instead of an assertion, so that one refused case does not keep the later
    // ones from running. The whole command is printed, ready to be tried by hand.
    EXPECT_EQ(testmedia::runProgram("ffmpeg", args, &out, &err), 0)
        << args.join(' ').toStdString() << "\n" << err.toStdString();
    // The exit code alone would not show an empty output. QFileInfo gives a size of 0 for a
    // missing file too, so this catches both.
    EXPECT_GT(QFileInfo(output.FileName).size(), 0) << output.FileName.toStdString();
  }
}

}  // namespace
