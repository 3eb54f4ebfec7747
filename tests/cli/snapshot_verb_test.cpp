// ferrowind-cli snapshot, run as a script runs it; the pictures are read back.
#include "effects/Frame24.h"
#include "media/probe/TFFDecoder.h"
#include "support/PlayerMedia.h"
#include "support/TestMedia.h"

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kCli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");

// Decodes one picture of the clip in-process, as a reference independent of the command line
// program. The steps short-circuit in the order open, seek, decode, and the first failure returns
// a default-constructed frame, so a caller must check the width before reading pixels.
ferrowind::Frame24 proberPicture(const QString& clip, int64_t atMicros) {
  ferrowind::TFFDecoder decoder;
  if (!decoder.open(clip) || !decoder.seek(atMicros) || !decoder.decodeNextPicture()) return {};
  ferrowind::Frame24 picture(decoder.pictureWidth(), decoder.pictureHeight());
  decoder.copyPicture(picture.view());
  return picture;
}

}  // namespace

TEST(SnapshotVerb, SavesTheFrameAtTheGivenTime) {
  QTemporaryDir dir;
  const QString clip = playermedia::clip("clip4s.mp4");
  const QString out = dir.filePath("frame.bmp");
  QString stdoutText, stderrText;
  ASSERT_EQ(testmedia::runProgram(kCli, {"snapshot", clip, "--at", "2.2", out}, &stdoutText, &stderrText), 0)
      << stderrText.toStdString();
  EXPECT_EQ(stdoutText, out + " 320x240\n");
  QImageReader reader(out);
  EXPECT_EQ(reader.format(), "bmp");
  const QImage saved = reader.read();
  ASSERT_EQ(saved.size(), QSize(320, 240));
  // The decoder takes microseconds, so 2200000 is the same moment as the 2.2 seconds given to
  // --at.
  const ferrowind::Frame24 reference = proberPicture(clip, 2200000);
  // Stops here if the reference could not be decoded, since the loop below reads its pixels
  // without further checks.
  ASSERT_EQ(reference.width(), 320);
  double sum = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint8_t* p = reference.pixel(x, y);
      const QRgb q = saved.pixel(x, y);
      // Frame24 keeps blue first, so index 2 is matched with red and index 0 with blue.
      sum += std::abs(p[2] - qRed(q)) + std::abs(p[1] - qGreen(q)) + std::abs(p[0] - qBlue(q));
    }
  }
  // The mean over 3 x 320 x 240 = 230400 channel values must stay below 4 of 255 levels, which
  // leaves room for small conversion differences.
  EXPECT_LT(sum / (3.0 * 320 * 240), 4.0);
}

// The height stays at 576 and only the width follows the aspect: 576 x 16 / 9 = 1024 and 576 x 4 /
// 3 = 768. Without --aspect the stored 720 x 576 is kept.
TEST(SnapshotVerb, AspectStretchesTitleSizedFramesIntoJpegs) {
  QTemporaryDir dir;
  const QString clip = playermedia::clip("pal720.mp4");
  struct Case {
    const char* aspect;
    QSize size;
  };
  for (const Case& c : {Case{"16:9", QSize(1024, 576)}, Case{"4:3", QSize(768, 576)}, Case{nullptr, QSize(720, 576)}}) {
    // The width in the name gives each case its own file, so no case can read an earlier one's
    // picture.
    const QString out = dir.filePath(QString("title-%1.jpg").arg(c.size.width()));
    QStringList args{"snapshot", clip, "--at", "1", out};
    if (c.aspect) args << "--aspect" << c.aspect;
    QString err;
    ASSERT_EQ(testmedia::runProgram(kCli, args, nullptr, &err), 0) << err.toStdString();
    QImageReader reader(out);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.read().size(), c.size);
  }
}

TEST(SnapshotVerb, BadRequestsFailWithOneLineAndNoFile) {
  QTemporaryDir dir;
  const QString clip = playermedia::clip("clip4s.mp4");
  // A regular file named "plain" makes "plain/x.jpg" impossible to create, because its parent is
  // not a directory.
  ASSERT_TRUE(testmedia::writeFile(dir.filePath("plain"), "x"));
  const QString out = dir.filePath("x.jpg");
  const QList<QStringList> requests{
      {"snapshot", clip, out},
      {"snapshot", clip, "--at", "-1", out},
      {"snapshot", clip, "--at", "abc", out},
      {"snapshot", clip, "--at", "1", "--aspect", "5:4", out},
      {"snapshot", dir.filePath("missing.mp4"), "--at", "1", out},
      {"snapshot", playermedia::clip("garbage.mp4"), "--at", "1", out},
      {"snapshot", "opendvd:/nonexistent/VIDEO_TS|1", "--at", "1", out},
      {"snapshot", clip, "--at", "1", dir.filePath("plain/x.jpg")},
  };
  for (const QStringList& args : requests) {
    QString stdoutText, stderrText;
    // Requests that fail exit with 1, while the option without its value further down exits with
    // 2.
    EXPECT_EQ(testmedia::runProgram(kCli, args, &stdoutText, &stderrText), 1) << args.join(' ').toStdString();
    EXPECT_TRUE(stdoutText.isEmpty());
    EXPECT_TRUE(stderrText.startsWith("ferrowind-cli: ")) << stderrText.toStdString();
    EXPECT_EQ(stderrText.count('\n'), 1) << stderrText.toStdString();
  }
  // A missing value is a usage mistake, told the same way.
  QString stdoutText, stderrText;
  EXPECT_EQ(testmedia::runProgram(kCli, {"snapshot", clip, "--at"}, &stdoutText, &stderrText), 2);
  EXPECT_TRUE(stdoutText.isEmpty());
  EXPECT_TRUE(stderrText.startsWith("ferrowind-cli: --at needs a value")) << stderrText.toStdString();
  EXPECT_EQ(stderrText.count('\n'), 1) << stderrText.toStdString();
  // Seven of the eight requests name this same path, so one check at the end covers them together.
  EXPECT_FALSE(QFile::exists(out));
}
