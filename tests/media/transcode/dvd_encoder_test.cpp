// DVD titles converted end to end: our reader feeds the worker through a pipe,
// the output is read back with the prober.
#include "support/TypedJob.h"
#include "support/CoreApp.h"
#include "support/SampleDisc.h"

#include "common/BitmapView.h"
#include "dvdtitles/DvdInputText.h"
#include "media/probe/TFFDecoder.h"
#include "media/transcode/TFFEncoder.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace ferrowind;

namespace {

// A picture of an output at a time, 24-bit.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgr;
  // Rows follow each other without padding. In a picture 720 wide, the pixel at (100, 400) starts
  // at byte (400 * 720 + 100) * 3 = 864300. The result is an int so that two values can be
  // subtracted without wrapping round.
  int at(int x, int y, int channel) const { return bgr[size_t(y * width + x) * 3 + size_t(channel)]; }
};

// Gives the first picture decoded after seeking to the position. If opening, seeking or decoding
// fails, the result keeps a width of 0, which the caller can test for.
Picture pictureAt(const QString& file, int64_t micros) {
  TFFDecoder decoder;
  Picture picture;
  if (!decoder.open(file) || !decoder.seek(micros) || !decoder.decodeNextPicture()) return picture;
  picture.width = decoder.pictureWidth();
  picture.height = decoder.pictureHeight();
  picture.bgr.resize(size_t(picture.width * picture.height * 3));
  decoder.copyPicture(BitmapView{picture.bgr.data(), picture.width, picture.height, picture.width * 3, 3});
  return picture;
}

// The largest difference of two pictures inside and outside a rectangle.
struct Difference {
  int inside = 0;
  int outside = 0;
};

// Both pictures must have the same size, as the loops run over the size of the first and read the
// second unchecked. The right and bottom edges lie outside the rectangle. Taking the largest
// difference instead of a mean lets a single wrong pixel show.
Difference differenceOf(const Picture& a, const Picture& b, int left, int top, int right, int bottom) {
  Difference d;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const bool in = x >= left && x < right && y >= top && y < bottom;
      for (int c = 0; c < 3; ++c) {
        const int delta = std::abs(a.at(x, y, c) - b.at(x, y, c));
        (in ? d.inside : d.outside) = std::max(in ? d.inside : d.outside, delta);
      }
    }
  }
  return d;
}

// Holds one encoder and a temporary folder for each test. The encoder's signals are noted in
// m_ends and m_runEnded, which convert() resets before a run and watches during it.
class DvdEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testapp::coreApplication();
    // OnTerminate tells how a task ended and runEnded that the run is over. convert() waits for
    // the second and returns what the first delivered.
    QObject::connect(&m_encoder, &TFFEncoder::OnTerminate, [this](const TerminateInfo& info) { m_ends.push_back(info); });
    QObject::connect(&m_encoder, &TFFEncoder::runEnded, [this] { m_runEnded = true; });
  }

  QString path(const QString& name) const { return m_dir.filePath(name); }

  // Converts and waits for the end with a deadline; the end of the task.
  TerminateInfo convert(const QString& input, const QString& output, const QString& options) {
    // A test may convert several times with the same encoder. Without the reset, m_runEnded would
    // still be true from the run before and the wait below would end at once.
    m_ends.clear();
    m_runEnded = false;
    const int task = m_encoder.AddTask(testjob::inputOf(input, " -ss 0", parseDvdInputText(input, nullptr)));
    EXPECT_GE(task, 0) << m_encoder.LastError().toStdString();
    // An ASSERT macro returns without a value and cannot be used in a function that returns one,
    // so the failure is recorded above and the function left by hand.
    if (task < 0) return {};
    EXPECT_GE(m_encoder.SetOutput(task, testjob::outputOf(output, options, false, false, false)), 0)
        << m_encoder.LastError().toStdString();
    m_encoder.StartTask(1);
    QElapsedTimer timer;
    timer.start();
    // The encoder reports through signals, so events have to be processed here for the run to get
    // on. Each turn takes at most 20 ms, and after 120 seconds the wait is given up as a failure.
    while (!m_runEnded) {
      if (timer.elapsed() > 120000) {
        ADD_FAILURE() << "the conversion did not end";
        return {};
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The list is emptied so that the next conversion starts with its own task alone. m_ends holds
    // copies, so the result outlives the task; front() relies on OnTerminate having come before
    // runEnded.
    m_encoder.ClearTasks();
    return m_ends.front();
  }

  QTemporaryDir m_dir;
  TFFEncoder m_encoder;
  std::vector<TerminateInfo> m_ends;
  bool m_runEnded = false;
};

// Both codecs are lossless, so two outputs of the same title can be compared pixel by pixel
// without coding noise hiding or faking a difference.
const QString kLossless = " -c:v ffv1 -c:a flac";

TEST_F(DvdEncoderTest, SecondAudioTrackIsDownMixedAndTheSubtitleBurntIn) {
  REQUIRE_SAMPLE_DISC(disc);
  // Title 1: audio 0x80 stereo "en", 0x81 5.1 "de"; subtitles 0x20, 0x21 (a
  // white box at (100, 400), 160 x 32, from 0.5 s to 1.5 s).
  const DvdInput plain{disc->iso, 1, 1, 4, 0x81, 0, 2, false};
  // The two inputs differ in the subtitle alone, where 0 stands for none. Whatever differs between
  // the outputs therefore comes from burning it in.
  DvdInput subtitled = plain;
  subtitled.subtitleId = 0x20;
  const QString plainOut = path("plain.mkv");
  const QString subtitledOut = path("subtitled.mkv");
  const TerminateInfo plainEnd = convert(dvdInputText(plain), plainOut, kLossless);
  ASSERT_TRUE(plainEnd.Finished) << plainEnd.ErrorText.toStdString();
  const TerminateInfo subtitledEnd = convert(dvdInputText(subtitled), subtitledOut, kLossless);
  ASSERT_TRUE(subtitledEnd.Finished) << subtitledEnd.ErrorText.toStdString();

  for (const QString& file : {plainOut, subtitledOut}) {
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(file)) << decoder.lastError().toStdString();
    EXPECT_EQ(decoder.facts().videoCodec, "ffv1");
    EXPECT_EQ(decoder.facts().width, 720);
    EXPECT_EQ(decoder.facts().height, 576);
    // The chosen track 0x81 has 5.1 channels and the input asks for 2, so this shows that the
    // sound was mixed down.
    EXPECT_EQ(decoder.facts().channels, 2);
    EXPECT_NEAR(double(decoder.facts().durationMicros) / 1e6, 4.0, 0.3);
  }
  // One second lies within the time the box is shown, and three seconds, used further down, well
  // after it.
  const Picture withBox = pictureAt(subtitledOut, 1000000);
  const Picture withoutBox = pictureAt(plainOut, 1000000);
  ASSERT_EQ(withBox.width, 720);
  ASSERT_EQ(withoutBox.width, 720);
  // The box covers x 100 to 260 and y 400 to 432. The rectangle is two pixels wider on each side,
  // since neighbouring pixels share their colour samples in DVD video and the edge of the box can
  // spill over.
  const Difference during = differenceOf(withBox, withoutBox, 98, 398, 262, 434);
  EXPECT_GT(during.inside, 60);
  EXPECT_LE(during.outside, 2);
  // Once its time is over the box must be gone, so here the inside is held to the same small limit
  // as the outside.
  const Difference after = differenceOf(pictureAt(subtitledOut, 3000000), pictureAt(plainOut, 3000000), 98, 398, 262, 434);
  EXPECT_LE(after.inside, 2);
  EXPECT_LE(after.outside, 2);
}

TEST_F(DvdEncoderTest, ChapterRangeAndMpegAudioOfAnNtscTitle) {
  REQUIRE_SAMPLE_DISC(disc);
  // Reads the disc from its folder instead of the image, and takes chapters 3 to 4 with
  // deinterlacing on.
  const TerminateInfo end = convert(dvdInputText(DvdInput{disc->folder, 1, 3, 4, 0x80, 0, 2, true}),
                                    path("chapters.mp4"), " -c:v libx264 -preset ultrafast -c:a aac");
  ASSERT_TRUE(end.Finished) << end.ErrorText.toStdString();
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(path("chapters.mp4")));
  // Chapters begin on the picture groups dvdauthor marks nearest to the
  // chapter times (2 s and 3 s of 4 s).
  const double seconds = double(decoder.facts().durationMicros) / 1e6;
  // The chosen chapters last about 2 of the title's 4 seconds. The upper limit proves that the
  // title was not converted whole, and the lower one that both chapters are there.
  EXPECT_GT(seconds, 1.5);
  EXPECT_LT(seconds, 3.0);
  EXPECT_EQ(decoder.facts().audioCodec, "aac");

  const TerminateInfo ntsc = convert(dvdInputText(DvdInput{disc->iso, 3, 1, 1, 0xC0, 0, 2, false}), path("ntsc.avi"),
                                     " -c:v mpeg4 -c:a ac3");
  ASSERT_TRUE(ntsc.Finished) << ntsc.ErrorText.toStdString();
  ASSERT_TRUE(decoder.open(path("ntsc.avi")));
  // 480 lines are the NTSC height; a title treated as PAL would have 576.
  EXPECT_EQ(decoder.facts().height, 480);
  EXPECT_EQ(decoder.facts().audioCodec, "ac3");
  EXPECT_NEAR(double(decoder.facts().durationMicros) / 1e6, 3.0, 0.3);
}

TEST_F(DvdEncoderTest, StoppingATitleTaskLeavesNoWorkerOrFeedBehind) {
  REQUIRE_SAMPLE_DISC(disc);
  const DvdInput title{disc->iso, 1, 1, 4, 0x80, 0, 2, false};
  // The task is set up by hand because convert() waits for the end of the run, while this test has
  // to step in during it.
  const int task = m_encoder.AddTask(testjob::inputOf(dvdInputText(title), "", title));
  ASSERT_GE(task, 0) << m_encoder.LastError().toStdString();
  // A slow output keeps the worker busy until it is stopped.
  ASSERT_GE(m_encoder.SetOutput(task, testjob::outputOf(path("slow.mp4"), " -c:v libx264 -preset placebo -vf scale=1920:1536",
                                                    false, false, false)),
            0);
  m_encoder.StartTask(1);
  QElapsedTimer timer;
  timer.start();
  while (m_encoder.WorkerProcessIds().isEmpty() && timer.elapsed() < 30000) QCoreApplication::processEvents();
  // The process ids are copied before the stop, since the test needs them afterwards to ask the
  // system whether the processes are gone.
  const QList<int64_t> workers = m_encoder.WorkerProcessIds();
  ASSERT_FALSE(workers.isEmpty());
  m_encoder.StopAll();
  for (int64_t pid : workers) EXPECT_TRUE(testmedia::processGone(pid));
  // A stopped task must not leave a half-written file under the name of the finished output.
  EXPECT_FALSE(QFileInfo::exists(path("slow.mp4")));
}

}  // namespace
