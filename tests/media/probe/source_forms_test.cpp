// Sources whose timestamps do not start at zero, whose pictures are stored
// turned, whose data ends early, or whose pictures are deeper than 8 bits.
#include "media/probe/TFFDecoder.h"

#include "support/InputMedia.h"
#include "support/TestMedia.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace ferrowind;

namespace {

// The current picture at its own size as packed BGR rows.
QByteArray ourPicture(const TFFDecoder& decoder, int bytesPerPixel = 3) {
  const int width = decoder.pictureWidth();
  const int height = decoder.pictureHeight();
  QByteArray bytes(qsizetype(width) * height * bytesPerPixel, '\0');
  const BitmapView view{reinterpret_cast<uint8_t*>(bytes.data()), width, height, width * bytesPerPixel,
                        bytesPerPixel};
  return decoder.copyPicture(view) ? bytes : QByteArray();
}

// The filters that turn the stored picture as a display matrix asks.
QString turnFilters(int clockwiseDegrees) {
  if (clockwiseDegrees == 90) return "transpose=clock";
  if (clockwiseDegrees == 270) return "transpose=cclock";
  return "hflip,vflip";
}

}  // namespace

// Positions count from the source's own start: the picture test, seeks back
// and forth, and the pictures found there are the ffmpeg tool's at the same
// positions. The H.264 stream has one key picture only, so every seek past it
// lands between key pictures first.
TEST(SourceFormsTest, TransportStreamPositionsCountFromTheirOwnStart) {
  for (const QString name : {"offset-h264.ts", "offset-mpeg2.ts"}) {
    SCOPED_TRACE(name.toStdString());
    const QString file = inputmedia::clip(name);
    ASSERT_FALSE(file.isEmpty());
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(file)) << decoder.lastError().toStdString();
    EXPECT_GT(decoder.facts().startMicros, 1000000) << "the tool starts transport streams late";
    EXPECT_NEAR(decoder.facts().durationMicros, 6000000, 100000);
    EXPECT_EQ(decoder.facts().width, 320);

    ASSERT_TRUE(decoder.seek(100000));
    ASSERT_TRUE(decoder.decodeNextPicture()) << "the picture test of Add video";
    EXPECT_EQ(decoder.picturePositionMicros(), 120000);

    for (const int64_t position : {3000000, 0, 4960000, 2000000}) {
      SCOPED_TRACE(position);
      ASSERT_TRUE(decoder.seek(position));
      ASSERT_TRUE(decoder.decodeNextPicture());
      EXPECT_EQ(decoder.picturePositionMicros(), position);
      const QByteArray tool = inputmedia::toolPicture(file, position / 1e6, 320, 240);
      ASSERT_FALSE(tool.isEmpty());
      // Neighbouring pictures differ by about 10 levels.
      EXPECT_LT(inputmedia::meanDifference(ourPicture(decoder), tool), 3.0);
    }
  }
}

// A display matrix turns the picture: the facts, the information text and
// every picture are upright, the same picture as the ffmpeg tool's and as the
// stored picture turned by the tool's own filters.
TEST(SourceFormsTest, TurnedPicturesAreDescribedAndDecodedUpright) {
  for (const QString name : {"turned-90.mp4", "turned-180.mp4", "turned-270.mp4"}) {
    SCOPED_TRACE(name.toStdString());
    const int turn = inputmedia::turnOf(name);
    const bool sideways = turn != 180;
    const int width = sideways ? 240 : 320;
    const int height = sideways ? 320 : 240;
    const QString file = inputmedia::clip(name);
    ASSERT_FALSE(file.isEmpty());
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(file)) << decoder.lastError().toStdString();
    EXPECT_EQ(decoder.facts().rotationDegrees, turn);
    EXPECT_EQ(decoder.facts().width, width);
    EXPECT_EQ(decoder.facts().height, height);
    EXPECT_NEAR(decoder.facts().displayAspect, double(width) / height, 1e-9);
    EXPECT_TRUE(decoder.infoText().contains(QStringLiteral("Video: h264, %1x%2").arg(width).arg(height)))
        << decoder.infoText().toStdString();

    ASSERT_TRUE(decoder.seek(400000));
    ASSERT_TRUE(decoder.decodeNextPicture());
    EXPECT_EQ(decoder.pictureWidth(), width);
    EXPECT_EQ(decoder.pictureHeight(), height);
    const QByteArray picture = ourPicture(decoder);
    const QByteArray tool = inputmedia::toolPicture(file, 0.4, width, height);
    const QByteArray turnedByFilters =
        inputmedia::toolPicture(inputmedia::clip("stored.mp4"), 0.4, width, height, turnFilters(turn));
    EXPECT_LT(inputmedia::meanDifference(picture, tool), 3.0);
    EXPECT_LT(inputmedia::meanDifference(picture, turnedByFilters), 3.0);
    // The stored picture as it is would be far off.
    const QByteArray stored = inputmedia::toolPicture(inputmedia::clip("stored.mp4"), 0.4, width, height,
                                                      sideways ? "transpose=clock_flip" : "null");
    EXPECT_GT(inputmedia::meanDifference(picture, stored), 20.0);

    // A 32-bit copy turns the same way.
    const QByteArray wide = ourPicture(decoder, 4);
    ASSERT_EQ(wide.size(), picture.size() / 3 * 4);
    int mismatches = 0;
    for (qsizetype pixel = 0; pixel < picture.size() / 3; ++pixel) {
      mismatches += wide.mid(pixel * 4, 3) != picture.mid(pixel * 3, 3);
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// A file whose index is whole but whose data ends early opens with the length
// its index states and gives the pictures its data holds; one whose data ends
// before its first picture opens but gives none.
TEST(SourceFormsTest, AFileCutShortGivesThePicturesItHolds) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(inputmedia::clip("cut-30.mp4"))) << decoder.lastError().toStdString();
  EXPECT_NEAR(decoder.facts().durationMicros, 6000000, 50000);
  ASSERT_TRUE(decoder.seek(100000));
  int pictures = 0;
  int64_t last = 0;
  while (decoder.decodeNextPicture()) {
    ++pictures;
    EXPECT_GE(decoder.picturePositionMicros(), last);
    last = decoder.picturePositionMicros();
  }
  EXPECT_TRUE(decoder.atEnd());
  // The cut keeps the pictures of about the first second.
  EXPECT_GT(pictures, 12);
  EXPECT_LT(last, 3000000);

  ASSERT_TRUE(decoder.open(inputmedia::clip("cut-before-picture.mp4"))) << decoder.lastError().toStdString();
  EXPECT_TRUE(decoder.seek(100000));
  EXPECT_FALSE(decoder.decodeNextPicture());
  EXPECT_TRUE(decoder.atEnd());
}

// The depth and the stated transfer of the picture; 10-bit pictures are
// copied as 8-bit ones.
TEST(SourceFormsTest, DepthAndTransferOfThePicture) {
  // The prober converts with one matrix, the tool with the stream's: a
  // BT.2020 picture comes out a little different.
  const struct {
    const char* name;
    int bitDepth;
    const char* transfer;
    double tolerance;
  } cases[] = {
      {"stored.mp4", 8, "", 3.0},
      {"hevc10.mp4", 10, "", 3.0},
      {"hevc10-pq.mp4", 10, "smpte2084", 8.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(inputmedia::clip(c.name))) << decoder.lastError().toStdString();
    EXPECT_EQ(decoder.facts().bitDepth, c.bitDepth);
    EXPECT_EQ(decoder.facts().colorTransfer, QString::fromLatin1(c.transfer));
    EXPECT_EQ(decoder.facts().rotationDegrees, 0);
    ASSERT_TRUE(decoder.seek(100000));
    ASSERT_TRUE(decoder.decodeNextPicture());
    const QByteArray picture = ourPicture(decoder);
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_LT(inputmedia::meanDifference(picture, inputmedia::toolPicture(inputmedia::clip(c.name), 0.12, 320, 240)),
              c.tolerance);
  }
}

// Containers that list their key pictures seek onto one; transport streams
// search timestamps and may land anywhere.
TEST(SourceFormsTest, WhetherTheKeyPicturesAreIndexed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* container;
    bool indexed;
  } cases[] = {{"mp4", true}, {"mkv", true}, {"avi", true}, {"ts", false}, {"m2ts", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.container);
    const QString file = dir.filePath(QStringLiteral("remuxed.%1").arg(c.container));
    ASSERT_TRUE(testmedia::runFfmpeg({"-i", inputmedia::clip("stored.mp4"), "-c", "copy", file}));
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(file)) << decoder.lastError().toStdString();
    EXPECT_EQ(decoder.facts().keyPicturesIndexed, c.indexed);
  }
}
