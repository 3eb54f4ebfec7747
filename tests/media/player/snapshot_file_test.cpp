// The snapshot's picture and files: the player's frame against the prober's
// picture of the same time, aspect correction, BMP and JPEG written and read back.
#include "media/player/AudioSetup.h"
#include "media/player/SnapshotFile.h"
#include "media/player/TFFPlayer.h"
#include "media/probe/TFFDecoder.h"
#include "support/CoreApp.h"
#include "support/PlayerMedia.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace ferrowind;

namespace {

// Times here are in microseconds, so 2 * kSecond + 200000 is 2.2 s.
constexpr int64_t kSecond = 1000000;

// Runs once for the suite, before a test makes a player, so that the override is already in force
// when one opens a clip.
void ensureApplication() {
  testapp::coreApplication();
  media::setAudioOutputOverride("null");
}

// An empty frame stands for a failed open, seek or decode. The frame can be sized only after
// decodeNextPicture, as the picture gives the width and height.
Frame24 proberPicture(const QString& clip, int64_t atMicros) {
  TFFDecoder decoder;
  if (!decoder.open(clip) || !decoder.seek(atMicros) || !decoder.decodeNextPicture()) return Frame24();
  Frame24 picture(decoder.pictureWidth(), decoder.pictureHeight());
  decoder.copyPicture(picture.view());
  return picture;
}

// The start time goes in before Open and the exact position is sought once more afterwards. The
// hook depth of 24 is set before currentFrame is read. A failed Open gives an empty frame.
Frame24 playerPicture(const QString& clip, int64_t atMicros, const QString& aspect) {
  TFFPlayer player(TFFPlayer::VideoOutput::None);
  player.setStartTime(atMicros);
  if (!player.Open(clip, true)) return Frame24();
  player.Seek(atMicros, SeekFlags::AnyFrame, true);
  player.setHookBitsPerPixel(24);
  return snapshotPicture(player.currentFrame(), aspect);
}

// Mean absolute difference per channel value of two pictures of one size.
double meanDifference(const Frame24& a, const QImage& b) {
  // The loops follow the size of a, so b must be at least as large. A picture of no size gives
  // 0/0, which is not a number and fails both EXPECT_LT and EXPECT_GT.
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const uint8_t* p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      // Frame24 keeps its bytes as blue, green, red, hence p[2] against red. The bytes widen to
      // int before the subtraction, so 3 - 5 is -2 and does not wrap.
      sum += std::abs(p[2] - qRed(q)) + std::abs(p[1] - qGreen(q)) + std::abs(p[0] - qBlue(q));
    }
  }
  return sum / (3.0 * a.width() * a.height());
}

QImage toImage(const Frame24& frame) {
  // This QImage constructor only borrows the frame's memory; copy() gives the result its own, so
  // it may outlive the frame.
  return QImage(frame.bits(), frame.width(), frame.height(), frame.stride(), QImage::Format_BGR888).copy();
}

class SnapshotFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureApplication(); }
  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(SnapshotFileTest, FileFrameKeepsItsSizeAndMatchesTheProbersPictureOfThatTime) {
  const QString clip = playermedia::clip("clip4s.mp4");
  const Frame24 picture = playerPicture(clip, 2 * kSecond + 200000, "Unknown");
  ASSERT_EQ(picture.width(), 320);
  ASSERT_EQ(picture.height(), 240);
  const Frame24 reference = proberPicture(clip, 2 * kSecond + 200000);
  ASSERT_EQ(reference.width(), 320);
  // The limit of 4 levels must accept the same moment and, below, reject the picture at 1 s;
  // otherwise it would prove nothing.
  EXPECT_LT(meanDifference(picture, toImage(reference)), 4.0);
  // Another time shows another picture (the test pattern moves and counts).
  const Frame24 other = proberPicture(clip, 1 * kSecond);
  EXPECT_GT(meanDifference(picture, toImage(other)), 4.0);

  // The upper-case extension must select BMP as well.
  const QString bmp = m_dir.filePath("shot.BMP");
  ASSERT_TRUE(saveSnapshotPicture(picture, bmp));
  QImageReader bmpReader(bmp);
  EXPECT_EQ(bmpReader.format(), "bmp");
  const QImage bmpBack = bmpReader.read();
  ASSERT_EQ(bmpBack.size(), QSize(320, 240));
  EXPECT_EQ(meanDifference(picture, bmpBack), 0.0) << "BMP is lossless";

  const QString jpeg = m_dir.filePath("shot.jpg");
  ASSERT_TRUE(saveSnapshotPicture(picture, jpeg));
  QImageReader jpegReader(jpeg);
  EXPECT_EQ(jpegReader.format(), "jpeg");
  const QImage jpegBack = jpegReader.read();
  ASSERT_EQ(jpegBack.size(), QSize(320, 240));
  EXPECT_LT(meanDifference(picture, jpegBack), 2.0) << "quality 100 keeps the picture nearly unchanged";
}

TEST_F(SnapshotFileTest, TitleFramesAreStretchedToTheirDisplayAspect) {
  const QString clip = playermedia::clip("pal720.mp4");
  ASSERT_FALSE(clip.isEmpty());
  struct Case {
    const char* aspect;
    int width;
  };
  // The height stays 576 and the width follows the aspect: 576 * 16 / 9 = 1024 and 576 * 4 / 3 =
  // 768. "Unknown" keeps the stored 720.
  for (const Case& c : {Case{"HDTV(16:9)", 1024}, Case{"TV(4:3)", 768}, Case{"Unknown", 720}}) {
    const Frame24 picture = playerPicture(clip, kSecond, c.aspect);
    EXPECT_EQ(picture.width(), c.width) << c.aspect;
    EXPECT_EQ(picture.height(), 576) << c.aspect;
    const QString file = m_dir.filePath(QString("title-%1.jpg").arg(c.width));
    ASSERT_TRUE(saveSnapshotPicture(picture, file));
    EXPECT_EQ(QImage(file).size(), QSize(c.width, 576));
  }
}

TEST_F(SnapshotFileTest, UnwritableTargetsFailWithoutLeavingAFile) {
  // A picture with a real size, so that a refusal comes from the target path.
  Frame24 picture(16, 16);
  EXPECT_FALSE(saveSnapshotPicture(picture, m_dir.filePath("missing/folder/shot.jpg")));
  // Here the folder is writable and the picture is what must be refused, before a file appears.
  EXPECT_FALSE(saveSnapshotPicture(Frame24(), m_dir.filePath("empty.bmp")));
  EXPECT_FALSE(QFile::exists(m_dir.filePath("empty.bmp")));
  // A "folder" that is a file cannot be written into, not even by root.
  ASSERT_TRUE(testmedia::writeFile(m_dir.filePath("plain"), "x"));
  EXPECT_FALSE(saveSnapshotPicture(picture, m_dir.filePath("plain/shot.bmp")));
}
