/*
 * Exercises TFFDecoder on small clips made by the ffmpeg tool: facts and info text, decoding in
 * order, seeking, copying into caller buffers and failing inputs. A clip name leads through
 * fixtureRecipe to the tool's arguments, and fixture runs them once and returns the path that the
 * tests open. Tests that damage, rename or delete a file copy it to a temporary folder first.
 * Expected numbers follow from the recipes: 2 s at 25 fps is 50 pictures, 40000 microseconds
 * apart. The decoder is driven in the order open, an optional seek, decodeNextPicture, then
 * copyPicture or the picture's size and position.
 */
#include "mediatext/MediaInfoText.h"
#include "media/probe/TFFDecoder.h"

#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace ferrowind;

namespace {

// Clips made once with the ffmpeg tool and kept in the build tree, so that each
// test process finds them ready; a test that changes files works on copies in
// its own temporary folder.
QStringList fixtureRecipe(const QString& name, const QString& output) {
  // A single flat colour lets a test check each pixel after scaling without knowing where it came
  // from.
  const QString red = "color=c=red:size=64x48:rate=25";
  const QString pattern = "testsrc=size=64x48:rate=25";
  if (name == "clip25.mp4") {
    // 2 s, 25 fps, H.264 with a key frame every 12 pictures, AAC stereo 44.1 kHz.
    return {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=44100", "-ac", "2", "-g", "12", "-t", "2", output};
  }
  // 30000/1001 is about 29.97 fps, so one second holds 30 pictures, the count the thread test
  // expects.
  if (name == "ntsc.mkv") {
    return {"-f", "lavfi", "-i", "testsrc=size=128x96:rate=30000/1001", "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=48000", "-ac", "1", "-t", "1", output};
  }
  if (name == "red.mp4") return {"-f", "lavfi", "-i", red, "-frames:v", "3", "-pix_fmt", "yuv420p", output};
  if (name == "one.png") return {"-f", "lavfi", "-i", red, "-frames:v", "1", output};
  if (name == "one.mp4") return {"-f", "lavfi", "-i", pattern, "-frames:v", "1", output};
  if (name == "one.avi") return {"-f", "lavfi", "-i", pattern, "-frames:v", "1", "-c:v", "mpeg4", output};
  // A bare H.264 stream has no container and so no index to seek by.
  if (name == "elementary.h264") return {"-f", "lavfi", "-i", pattern, "-t", "1", "-c:v", "libx264", output};
  if (name == "raw.y4m") return {"-f", "lavfi", "-i", pattern, "-t", "1", "-pix_fmt", "yuv420p", output};
  // Fifty pictures in groups of 10, in a container that a reader can pick up again after damaged
  // bytes.
  if (name == "mpeg2.ts") {
    return {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-c:v", "mpeg2video", "-g", "10", "-t", "2",
            output};
  }
  // An unknown name gives an empty list, which fixture() reports as a test failure.
  return {};
}

QString fixture(const QString& name) {
  const QString folder = QStringLiteral(MEDIA_FIXTURE_DIR);
  const QString target = folder + "/" + name;
  // A file found here is used as it is, without comparing it with the recipe. After a change to a
  // recipe the old clip must be deleted for the change to take effect.
  if (QFileInfo::exists(target)) return target;
  QDir().mkpath(folder);
  // Made under a private name and renamed, so that test processes running at
  // the same time never see half a file.
  const QString partial = QString("%1/partial-%2-%3").arg(folder).arg(QCoreApplication::applicationPid()).arg(name);
  // The partial name ends in the clip's own name because ffmpeg chooses the output format from the
  // extension.
  const QStringList recipe = fixtureRecipe(name, partial);
  // EXPECT, since ASSERT works only in functions that return void. After a failure the path is
  // still returned, and opening it then fails in the test.
  EXPECT_FALSE(recipe.isEmpty()) << name.toStdString();
  QString error;
  EXPECT_TRUE(testmedia::runFfmpeg(recipe, &error)) << error.toStdString();
  // QFile::rename does not overwrite. If another process finished first, its clip stays and this
  // one's copy is deleted.
  if (!QFile::rename(partial, target)) QFile::remove(partial);
  return target;
}

// A file that cannot be opened reads as an empty array.
QByteArray readAll(const QString& file) {
  QFile input(file);
  return input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
}

class DecoderTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running without a usable folder.
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  // The path of a shared clip, made on first use. Other tests and processes read the same file, so
  // it must not be changed.
  static QString path(const QString& name) { return fixture(name); }
  // Only builds a name inside this test's folder; it creates nothing.
  QString scratch(const QString& name) const { return m_dir.filePath(name); }

  QTemporaryDir m_dir;
};

// Splitting "a\r\nb\r\n" gives "a", "b" and an empty last piece. Taking that piece off proves that
// the text ended in CR LF and leaves just the lines.
QStringList infoLines(const TFFDecoder& decoder) {
  QStringList lines = decoder.infoText().split("\r\n");
  EXPECT_EQ(lines.takeLast(), "") << "every line ends in CR LF";
  // Whole CR LF pairs went with the split, so a CR or LF still present would be a stray one.
  for (const QString& line : lines) EXPECT_FALSE(line.contains('\r') || line.contains('\n'));
  return lines;
}

// "Duration:" and the space after it take 10 characters, and a time such as "00:00:00.040" takes
// 12. A text without the field gives an empty string.
QString durationField(const TFFDecoder& decoder) {
  const QString text = decoder.infoText();
  const int at = text.indexOf("Duration:");
  return at < 0 ? QString() : text.mid(at + 10, 12);
}

// Counts from the current position, not from the start, and leaves the decoder at the end.
int countRemainingPictures(TFFDecoder& decoder) {
  int count = 0;
  while (decoder.decodeNextPicture()) ++count;
  return count;
}

}  // namespace

TEST_F(DecoderTest, FactsAndInfoTextOfAClipWithSound) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(path("clip25.mp4"))) << decoder.lastError().toStdString();
  const MediaFacts& facts = decoder.facts();
  EXPECT_EQ(facts.formatName, "mov,mp4,m4a,3gp,3g2,mj2");
  // The length may be off by 50 ms, a little over one picture, while the frame count below must be
  // exactly 50.
  EXPECT_NEAR(facts.durationMicros, 2000000, 50000);
  EXPECT_EQ(facts.fileSizeBytes, QFileInfo(path("clip25.mp4")).size());
  // Bit rates depend on the encoder, so they need only be known, that is, above 0.
  EXPECT_GT(facts.bitRate, 0);
  EXPECT_EQ(facts.videoStreamIndex, 0);
  EXPECT_EQ(facts.audioStreamIndex, 1);
  EXPECT_EQ(facts.videoCodec, "h264");
  EXPECT_EQ(facts.width, 160);
  EXPECT_EQ(facts.height, 120);
  EXPECT_DOUBLE_EQ(facts.frameRate, 25.0);
  EXPECT_DOUBLE_EQ(facts.displayAspect, 160.0 / 120.0);
  EXPECT_GT(facts.videoBitRate, 0);
  EXPECT_EQ(facts.audioCodec, "aac");
  EXPECT_EQ(facts.sampleRate, 44100);
  EXPECT_EQ(facts.channels, 2);
  EXPECT_GT(facts.audioBitRate, 0);
  EXPECT_EQ(facts.videoFrameCount, 50);

  const QStringList lines = infoLines(decoder);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], QString("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '%1':").arg(path("clip25.mp4")));
  // Built from the decoder's facts with the shared formatting functions, so this checks the layout
  // of the line and that text and facts agree, not the formatting itself.
  EXPECT_EQ(lines[1], QString("  Duration: %1, start: %2, bitrate: %3 kb/s")
                          .arg(formatDurationText(facts.durationMicros), formatStartText(facts.startMicros))
                          .arg(facts.bitRate / 1000));
  EXPECT_EQ(lines[2], "  File Size: " + formatFileSizeText(facts.fileSizeBytes));
  EXPECT_EQ(lines[3], "  Stream #0:0: Video: h264, 160x120, 25 fps");
  EXPECT_EQ(lines[4], "  Stream #0:1: Audio: aac, 44100 Hz, 2 channels");
  // Only the start is fixed, because 1.95 s and 2.05 s are both within the tolerance above.
  EXPECT_TRUE(durationField(decoder).startsWith("00:00:0"));
}

TEST_F(DecoderTest, NtscRateAndMonoSound) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(path("ntsc.mkv"))) << decoder.lastError().toStdString();
  const MediaFacts& facts = decoder.facts();
  EXPECT_EQ(facts.formatName, "matroska,webm");
  EXPECT_NEAR(facts.frameRate, 30000.0 / 1001.0, 1e-9);
  EXPECT_NEAR(facts.durationMicros, 1000000, 60000);
  EXPECT_EQ(facts.sampleRate, 48000);
  EXPECT_EQ(facts.channels, 1);
  // The rate is written with 13 significant digits: 29.970029970029... becomes 29.97002997003.
  EXPECT_TRUE(decoder.infoText().contains("Video: h264, 128x96, 29.97002997003 fps\r\n"));
  // The word stays "channels" even for one.
  EXPECT_TRUE(decoder.infoText().contains("Hz, 1 channels\r\n"));
}

// A still picture or a one-frame clip must read as one frame at 25 fps; adding
// files relies on this exact text to leave such inputs out.
TEST_F(DecoderTest, OnePictureInputsLastOneFrame) {
  for (const char* name : {"one.png", "one.mp4", "one.avi"}) {
    SCOPED_TRACE(name);
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(path(name))) << decoder.lastError().toStdString();
    // One picture at 25 fps: 1000000 / 25 = 40000 microseconds, shown as 00:00:00.040.
    EXPECT_EQ(decoder.facts().durationMicros, 40000);
    EXPECT_EQ(durationField(decoder), "00:00:00.040");
    EXPECT_TRUE(decoder.decodeNextPicture());
    EXPECT_EQ(decoder.pictureWidth(), 64);
    EXPECT_FALSE(decoder.decodeNextPicture());
    // Asked after the call that found no further picture.
    EXPECT_TRUE(decoder.atEnd());
  }
}

TEST_F(DecoderTest, UnknownBitRatesReadAsNotAvailable) {
  TFFDecoder png;
  ASSERT_TRUE(png.open(path("one.png")));
  // A bit rate of 0 means unknown, and the text shows it as N/A instead of 0 kb/s.
  EXPECT_EQ(png.facts().bitRate, 0);
  EXPECT_TRUE(png.infoText().contains("bitrate: N/A\r\n"));
  EXPECT_TRUE(png.infoText().contains("Stream #0:0: Video: png, 64x48, 25 fps\r\n"));

  // Raw video states no stream bit rate; the container's is the size over the length.
  TFFDecoder raw;
  ASSERT_TRUE(raw.open(path("raw.y4m")));
  EXPECT_EQ(raw.facts().videoBitRate, 0);
  EXPECT_EQ(raw.facts().videoCodec, "rawvideo");
  // 25 pictures of 40000 microseconds each.
  EXPECT_EQ(raw.facts().durationMicros, 1000000);
}

TEST_F(DecoderTest, DecodesEveryPictureInOrderToTheEnd) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(path("clip25.mp4")));
  // The picture size stays 0 until the first decode, although the clip's facts are known from
  // opening.
  EXPECT_EQ(decoder.pictureWidth(), 0);
  int count = 0;
  // Starts below 0 so that the first picture, at position 0, counts as later.
  int64_t previous = -1;
  while (decoder.decodeNextPicture()) {
    // Positions count from 0 in steps of 40000, so the third picture is at 80000.
    EXPECT_EQ(decoder.picturePositionMicros(), int64_t(count) * 40000);
    EXPECT_GT(decoder.picturePositionMicros(), previous);
    previous = decoder.picturePositionMicros();
    ++count;
  }
  EXPECT_EQ(count, 50);
  EXPECT_TRUE(decoder.atEnd());
  // Asking again at the end must go on giving false.
  EXPECT_FALSE(decoder.decodeNextPicture());
}

TEST_F(DecoderTest, SeekGivesThePictureAtOrAfterThePosition) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(path("clip25.mp4")));
  // One decoder goes through the rows in order, so they cover jumps both forwards and backwards.
  // Pictures lie at multiples of 40000: 100000 falls between 80000 and 120000 and gives 120000.
  const struct {
    int64_t target;
    int64_t picture;
  } cases[] = {
      {1000000, 1000000},  // exactly on a picture, not a key frame
      {1010000, 1040000},  // between pictures: the next one
      {100000, 120000},
      {960000, 960000},    // a key frame (every 12th picture)
      {0, 0},              // backwards to the start
      {1960000, 1960000},  // the last picture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ASSERT_TRUE(decoder.seek(c.target));
    ASSERT_TRUE(decoder.decodeNextPicture());
    EXPECT_EQ(decoder.picturePositionMicros(), c.picture);
  }
  // The pictures after a seek follow on, up to the end.
  ASSERT_TRUE(decoder.seek(1500000));
  // 1500000 / 40000 is 37.5, so reading resumes at picture 38 of 0 to 49, and 50 - 38 = 12 remain.
  EXPECT_EQ(countRemainingPictures(decoder), 12);  // 1.52 s to 1.96 s
  EXPECT_TRUE(decoder.atEnd());
  // Past the end there is no picture; a later seek back works again.
  ASSERT_TRUE(decoder.seek(5000000));
  // The seek past the end itself succeeds; the lack of a picture shows only at the next decode.
  EXPECT_FALSE(decoder.decodeNextPicture());
  EXPECT_TRUE(decoder.atEnd());
  ASSERT_TRUE(decoder.seek(400000));
  ASSERT_TRUE(decoder.decodeNextPicture());
  EXPECT_EQ(decoder.picturePositionMicros(), 400000);
  // The seek back must also have cleared the end state set just before.
  EXPECT_FALSE(decoder.atEnd());
}

TEST_F(DecoderTest, SeekInAnInputThatCannotSeekReadsFromTheStart) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(path("one.png")));
  ASSERT_TRUE(decoder.decodeNextPicture());
  // The only picture has been taken already, so this seek has to bring it back.
  ASSERT_TRUE(decoder.seek(0));
  ASSERT_TRUE(decoder.decodeNextPicture());
  EXPECT_EQ(decoder.picturePositionMicros(), 0);
  // Adding files seeks to 0.1 s first: a single picture gives nothing there.
  ASSERT_TRUE(decoder.seek(100000));
  EXPECT_FALSE(decoder.decodeNextPicture());
}

// A raw H.264 stream cannot seek: it is opened again and read from its start,
// which needs the file; when the file has gone, the seek fails and leaves the
// decoder closed with the reason.
TEST_F(DecoderTest, SeekByReopeningTheInputAndItsFailure) {
  const QString stream = scratch("gone.h264");
  // A copy, because the test deletes the file later.
  ASSERT_TRUE(QFile::copy(path("elementary.h264"), stream));
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(stream)) << decoder.lastError().toStdString();
  EXPECT_EQ(decoder.facts().width, 64);
  EXPECT_NEAR(decoder.facts().durationMicros, 1000000, 40000);
  // Moves well into the stream, so that the seek to 0 really has to go back.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(decoder.decodeNextPicture());
  ASSERT_TRUE(decoder.seek(0));
  ASSERT_TRUE(decoder.decodeNextPicture());
  EXPECT_EQ(decoder.picturePositionMicros(), 0);
  // One of the 25 pictures was taken after the seek, which leaves 24.
  EXPECT_EQ(countRemainingPictures(decoder), 24);  // 0.04 s to 0.96 s
  EXPECT_TRUE(decoder.atEnd());

  // On Linux a handle that is already open survives the removal of its file, so it is opening the
  // path again that fails.
  ASSERT_TRUE(QFile::remove(stream));
  EXPECT_FALSE(decoder.seek(0));
  EXPECT_FALSE(decoder.isOpen());
  EXPECT_TRUE(decoder.lastError().startsWith(QString("Cannot open '%1'").arg(stream)))
      << decoder.lastError().toStdString();
  // A failed seek must leave nothing of the old clip behind: no facts, text or picture, and later
  // calls fail as on a closed decoder.
  EXPECT_EQ(decoder.facts().width, 0);
  EXPECT_TRUE(decoder.infoText().isEmpty());
  EXPECT_FALSE(decoder.decodeNextPicture());
  EXPECT_EQ(decoder.pictureWidth(), 0);
  EXPECT_FALSE(decoder.seek(0));
}

TEST_F(DecoderTest, CopiesThePictureInto24And32BitTargetsWithinTheirRows) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(path("red.mp4")));
  // 5 rows of 20 bytes are exactly 100 bytes. The target itself is valid, so the refusal can only
  // come from the missing picture.
  std::vector<uint8_t> early(100, 0xAB);
  EXPECT_FALSE(decoder.copyPicture({early.data(), 5, 5, 20, 4})) << "no picture decoded yet";
  ASSERT_TRUE(decoder.decodeNextPicture());
  EXPECT_EQ(decoder.pictureWidth(), 64);
  EXPECT_EQ(decoder.pictureHeight(), 48);

  // Odd sizes, strides with slack, and a guard zone after the last row.
  const struct {
    // The rows cover 5 spare bytes after 33 * 3 = 99, no spare bytes, 4-byte pixels, 12 spare
    // bytes after 7 * 4 = 28, and the picture's own size.
    int width, height, bytesPerPixel, stride;
  } targets[] = {{33, 17, 3, 33 * 3 + 5}, {33, 17, 3, 33 * 3}, {20, 10, 4, 80}, {7, 3, 4, 40}, {64, 48, 3, 192}};
  constexpr uint8_t kGuard = 0xAB;
  constexpr int kGuardBytes = 64;
  for (const auto& t : targets) {
    SCOPED_TRACE(testing::Message() << t.width << "x" << t.height << "x" << t.bytesPerPixel << " stride " << t.stride);
    // For the first target this is 104 * 17 = 1768 bytes of rows and 64 guard bytes, all preset,
    // so that a stray write shows.
    std::vector<uint8_t> buffer(size_t(t.stride) * t.height + kGuardBytes, kGuard);
    ASSERT_TRUE(decoder.copyPicture({buffer.data(), t.width, t.height, t.stride, t.bytesPerPixel}));
    for (int y = 0; y < t.height; ++y) {
      const uint8_t* row = buffer.data() + size_t(y) * t.stride;
      for (int x = 0; x < t.width; ++x) {
        const uint8_t* pixel = row + x * t.bytesPerPixel;
        // Bytes are in the order blue, green, red. The limits leave room for rounding in the
        // conversion from YUV; a fourth byte is not checked.
        ASSERT_LE(pixel[0], 8) << "blue at " << x << "," << y;
        ASSERT_LE(pixel[1], 8) << "green at " << x << "," << y;
        ASSERT_GE(pixel[2], 245) << "red at " << x << "," << y;
      }
      // The bytes between the last pixel and the next row, 99 to 103 in the first target, belong
      // to the caller and must keep their value.
      for (int i = t.width * t.bytesPerPixel; i < t.stride; ++i) ASSERT_EQ(row[i], kGuard) << "row slack";
    }
    for (size_t i = size_t(t.stride) * t.height; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kGuard) << "past end";
  }

  // Large enough for the listed views, so each refusal rests on the view's values and not on the
  // buffer.
  std::vector<uint8_t> buffer(1000);
  // In order: no memory, zero width, negative height, 2 bytes per pixel, a stride of 11 where 4 *
  // 3 = 12 are needed, and one of 15 where 4 * 4 = 16 are needed.
  const BitmapView refused[] = {
      {nullptr, 4, 4, 12, 3}, {buffer.data(), 0, 4, 12, 3}, {buffer.data(), 4, -1, 12, 3},
      {buffer.data(), 4, 4, 8, 2}, {buffer.data(), 4, 4, 11, 3}, {buffer.data(), 4, 4, 15, 4},
  };
  for (const BitmapView& view : refused) EXPECT_FALSE(decoder.copyPicture(view));
}

TEST_F(DecoderTest, BrokenInputsFailToOpenWithAClearMessage) {
  const QByteArray mp4 = readAll(path("clip25.mp4"));
  // An MP4 box has its 4-byte size before its type, so the box starts 4 bytes ahead of "moov".
  // Cutting there keeps the data before it whole and removes the index.
  const int moovAt = mp4.lastIndexOf("moov") - 4;
  // Also catches a "moov" that was not found: lastIndexOf then gives -1 and moovAt becomes -5.
  ASSERT_GT(moovAt, mp4.size() / 2) << "ffmpeg writes the index last by default";

  const QString folder = scratch("broken");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QDir().mkpath(folder + "/a folder.mp4"));
  const struct {
    const char* name;
    QByteArray bytes;
    // False where no file may be written: one name has to stay missing and the other is the folder
    // made above.
    bool write;
    const char* messagePart;
  } cases[] = {
      {"empty.mp4", QByteArray(), true, "is empty"},
      {"text.mp4", QByteArray("This is a text file, not a movie.\nSecond line.\n").repeated(20), true, "Cannot"},
      {"half.mp4", mp4.left(mp4.size() / 2), true, "Cannot open"},
      {"no-moov.mp4", mp4.left(moovAt), true, "Cannot open"},
      {"random.avi", QByteArray("RIFF\x10\x00\x00\x00" "AVI LIST", 16) + QByteArray(3000, '\x7f'), true,
       "holds no audio or video stream"},
      {"missing.mp4", QByteArray(), false, "File not found"},
      {"a folder.mp4", QByteArray(), false, "is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = folder + "/" + c.name;
    if (c.write) {
      ASSERT_TRUE(testmedia::writeFile(file, c.bytes));
    }
    TFFDecoder decoder;
    EXPECT_FALSE(decoder.open(file));
    EXPECT_FALSE(decoder.isOpen());
    EXPECT_TRUE(decoder.lastError().contains(c.messagePart)) << decoder.lastError().toStdString();
    EXPECT_TRUE(decoder.infoText().isEmpty());
    // -1 means no stream, as 0 is a valid index.
    EXPECT_EQ(decoder.facts().videoStreamIndex, -1);
    EXPECT_FALSE(decoder.decodeNextPicture());
    EXPECT_FALSE(decoder.seek(0));
  }

  // A DVD input text that does not read is refused before anything is opened.
  TFFDecoder dvd;
  EXPECT_FALSE(dvd.open("opendvd:/dev/sr0|1|1"));
  EXPECT_TRUE(dvd.lastError().startsWith("Invalid DVD input 'opendvd:/dev/sr0|1|1': ")) << dvd.lastError().toStdString();
}

// Damage in the middle of a stream loses the pictures it hits, not the rest.
TEST_F(DecoderTest, DamageInTheMiddleIsSkipped) {
  ASSERT_TRUE(QFile::copy(path("mpeg2.ts"), scratch("damaged.ts")));
  QFile file(scratch("damaged.ts"));
  // ReadWrite does not cut the file, so the bytes around the damage stay as they were.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const qint64 size = file.size();
  // The damage covers the bytes from 40 % to 50 % of the file and keeps its length.
  file.seek(size * 2 / 5);
  file.write(QByteArray(int(size / 10), '\x5a'));
  file.close();

  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(scratch("damaged.ts"))) << decoder.lastError().toStdString();
  const int count = countRemainingPictures(decoder);
  EXPECT_TRUE(decoder.atEnd());
  // A damaged group can cost up to its 10 pictures, so 30 of 50 allows for two lost groups. Fewer
  // than 50 proves that the damage hit pictures at all.
  EXPECT_GE(count, 30);
  EXPECT_LT(count, 50);
}

TEST_F(DecoderTest, OddFileNamesAreOpenedAsPlainPaths) {
  // The names look like options, FFmpeg protocols (http:, pipe:, concat:) or a numbered image
  // pattern (%d), or need quoting or Unicode.
  const QString names[] = {"with space.mp4", "it's \"quoted\".mp4", "ünïcødé 日本.mp4", "-leading-dash.mp4",
                           "http:x.mp4",     "pipe:0",            "%d.mp4",           "concat:a.mp4"};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString file = scratch(name);
    ASSERT_TRUE(QFile::copy(path("one.mp4"), file));
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(file)) << decoder.lastError().toStdString();
    EXPECT_TRUE(decoder.infoText().startsWith(QString("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '%1':").arg(file)));
    EXPECT_TRUE(decoder.decodeNextPicture());
  }
  // Relative to the working folder, a protocol-like name is still a file.
  const QString previous = QDir::currentPath();
  // The working folder belongs to the whole process, so it is put back at the end of the test.
  ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
  for (const QString& name : {QString("http:x.mp4"), QString("pipe:0"), QString("-leading-dash.mp4")}) {
    TFFDecoder decoder;
    // EXPECT, not ASSERT: leaving the test here would skip the line that restores the working
    // folder.
    EXPECT_TRUE(decoder.open(name)) << name.toStdString() << ": " << decoder.lastError().toStdString();
  }
  TFFDecoder absent;
  // Must be reported as a missing file, not tried as a network address.
  EXPECT_FALSE(absent.open("http:absent.mp4"));
  EXPECT_TRUE(absent.lastError().startsWith("File not found"));
  QDir::setCurrent(previous);
}

TEST_F(DecoderTest, InstancesInSeveralThreadsAtOnce) {
  constexpr int kThreads = 4;
  // The threads only count failures; the check comes after the joins, in the test's own thread.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // i is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, i] {
      const QString name = i % 2 ? path("clip25.mp4") : path("ntsc.mkv");
      // 2 s at 25 fps give 50 pictures; 1 s at about 29.97 fps gives 30.
      const int expected = i % 2 ? 50 : 30;
      for (int round = 0; round < 3; ++round) {
        TFFDecoder decoder;
        if (!decoder.open(name)) {
          ++failures;
          return;
        }
        // 30 rows of 40 * 4 = 160 bytes, one buffer per round that no other thread sees.
        std::vector<uint8_t> bits(40 * 30 * 4);
        int count = 0;
        while (decoder.decodeNextPicture()) {
          if (!decoder.copyPicture({bits.data(), 40, 30, 160, 4})) ++failures;
          ++count;
        }
        if (count != expected || !decoder.atEnd()) ++failures;
      }
    });
  }
  // The threads hold references to locals of this test, so they must end before it returns.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST_F(DecoderTest, ReopeningAndClosingResetTheState) {
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(path("clip25.mp4")));
  ASSERT_TRUE(decoder.decodeNextPicture());
  // Opening over an open clip replaces it and drops its decoded picture, hence the size of 0.
  ASSERT_TRUE(decoder.open(path("ntsc.mkv")));
  EXPECT_EQ(decoder.pictureWidth(), 0);
  EXPECT_EQ(decoder.facts().width, 128);
  // A failed open also gives up the clip that was open before; the decoder does not fall back to
  // it.
  EXPECT_FALSE(decoder.open(scratch("missing.mkv")));
  EXPECT_FALSE(decoder.isOpen());
  EXPECT_EQ(decoder.facts().width, 0);
  ASSERT_TRUE(decoder.open(path("red.mp4")));
  decoder.close();
  EXPECT_FALSE(decoder.isOpen());
  EXPECT_FALSE(decoder.decodeNextPicture());
  EXPECT_TRUE(decoder.infoText().isEmpty());
}

TEST_F(DecoderTest, InfoVerbPrintsTextAndFactsAsJson) {
  const QString cli = QStringLiteral(FERROWIND_APP_DIR) + "/ferrowind-cli";
  QTemporaryDir runtime;
  // The program inherits this variable, so the run uses a temporary runtime folder instead of the
  // user's.
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  QString out;
  QString err;
  ASSERT_EQ(testmedia::runProgram(cli, {"info", path("clip25.mp4")}, &out, &err), 0) << err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(out.toUtf8()).object();
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.open(path("clip25.mp4")));
  // The program's text must equal what a decoder in this process gives for the same path.
  EXPECT_EQ(json["infoText"].toString(), decoder.infoText());
  const QJsonObject facts = json["facts"].toObject();
  // Pins the number of keys, so a fact added to or removed from the JSON has to be changed here
  // too.
  EXPECT_EQ(facts.size(), 19);
  EXPECT_EQ(facts["formatName"].toString(), "mov,mp4,m4a,3gp,3g2,mj2");
  EXPECT_EQ(facts["durationMicros"].toInteger(), decoder.facts().durationMicros);
  EXPECT_EQ(facts["fileSizeBytes"].toInteger(), decoder.facts().fileSizeBytes);
  EXPECT_EQ(facts["width"].toInt(), 160);
  EXPECT_EQ(facts["audioStreamIndex"].toInt(), 1);
  EXPECT_EQ(facts["videoCodec"].toString(), "h264");
  EXPECT_DOUBLE_EQ(facts["frameRate"].toDouble(), 25.0);
  EXPECT_EQ(facts["channels"].toInt(), 2);
  EXPECT_EQ(facts["videoFrameCount"].toInteger(), 50);

  // A missing file, no file name at all, and one argument too many.
  for (const QStringList& args : {QStringList{"info", scratch("missing.mp4")}, QStringList{"info"},
                                  QStringList{"info", path("one.png"), "extra"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    EXPECT_NE(testmedia::runProgram(cli, args, &out, &err), 0);
    // Failures leave standard output empty, so a caller never gets partial JSON; the reason is one
    // line on standard error.
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.startsWith("ferrowind-cli: ")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
  }
}
