/*
 * Sends small pictures through a temporary folder and back to pin down what the picture functions
 * promise. One test writes a generated pattern as BMP and PNG and compares it whole, then loads a
 * palette picture made by ffmpeg. The other makes writes and reads fail, and checks that the file
 * already there and the target picture stay as they were.
 */
#include "media/probe/PictureFile.h"

#include "support/TestMedia.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ferrowind {
namespace {

// An odd width makes rows padded in our picture but not in the files.
Frame24 pattern(int width, int height) {
  Frame24 picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = picture.pixel(x, y);
      // The cast wraps at 256, so x = 7 and y = 0 gives 259, stored as 3. Each channel has its own
      // formula, so swapped channels or axes would fail the comparison.
      p[0] = uint8_t(x * 37 + y);
      p[1] = uint8_t(y * 11);
      p[2] = uint8_t(255 - x * 5);
    }
  }
  return picture;
}

TEST(PictureFile, BmpAndPngKeepEveryPixelAndChannelOrder) {
  QTemporaryDir dir;
  const Frame24 original = pattern(13, 7);
  // The mixed-case endings check that the format is chosen without regard to case.
  for (const char* name : {"a.bmp", "b.png", "c.PNG", "d.Bmp"}) {
    const QString path = dir.filePath(name);
    QString error;
    ASSERT_TRUE(writePictureFile(path, original, &error)) << name << ": " << error.toStdString();
    Frame24 read;
    ASSERT_TRUE(readPictureFile(path, &read, &error)) << name << ": " << error.toStdString();
    EXPECT_TRUE(read == original) << name;
  }
  // Pictures made elsewhere, in other depths, come in as 24-bit.
  const QString palette = dir.filePath("pal8.bmp");
  ASSERT_TRUE(testmedia::runFfmpeg({"-f", "lavfi", "-i", "color=c=red:size=6x4", "-frames:v", "1", "-pix_fmt", "pal8", palette}));
  Frame24 red;
  QString error;
  ASSERT_TRUE(readPictureFile(palette, &red, &error)) << error.toStdString();
  ASSERT_EQ(red.width(), 6);
  // Bytes run blue, green, red, so index 2 is red; the margin leaves room for colour conversion.
  EXPECT_GE(red.pixel(5, 3)[2], 240);
  EXPECT_LE(red.pixel(5, 3)[0], 15);
}

TEST(PictureFile, RefusalsLeaveFilesAlone) {
  QTemporaryDir dir;
  const QString existing = dir.filePath("keep.png");
  ASSERT_TRUE(testmedia::writeFile(existing, "old bytes"));
  QString error;
  EXPECT_FALSE(writePictureFile(existing, Frame24(), &error));
  EXPECT_FALSE(writePictureFile(dir.filePath("x.jpg"), pattern(2, 2), &error));
  EXPECT_FALSE(isWritablePictureName(dir.filePath("x.jpg")));
  EXPECT_FALSE(writePictureFile(dir.filePath("missing/x.png"), pattern(2, 2), &error));
  EXPECT_FALSE(error.isEmpty());
  QFile kept(existing);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old bytes"));

  Frame24 read;
  EXPECT_FALSE(readPictureFile(existing, &read, &error));  // text, not a picture
  EXPECT_FALSE(readPictureFile(dir.filePath("none.png"), &read, &error));
  // Neither failed read may leave a partial picture behind.
  EXPECT_TRUE(read.isEmpty());
}

}  // namespace
}  // namespace ferrowind
