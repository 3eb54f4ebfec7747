#include "support/TypedJob.h"
#include "effects/BandPool.h"
#include "effects/ToneEffects.h"
#include "media/transcode/EffectStage.h"
#include "media/transcode/RawPictureConverter.h"
#include "media/transcode/TFFEncoder.h"

#include "support/CoreApp.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace ferrowind;

namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pictures of a real clip as the ffmpeg tool writes them to a raw pipe.
QByteArray rawPictures(const QString& clip, const char* pixels, const QString& target) {
  if (!testmedia::runFfmpeg({"-i", clip, "-map", "0:v:0", "-f", "rawvideo", "-pix_fmt", pixels, target})) return {};
  return readAll(target);
}

// The stage's conversions are those the workers made when the pipes carried
// BGR: the decoding worker's yuv420p to BGR exactly, and the encoding
// worker's BGR (here changed by an effect, as the hook leaves it) to yuv420p
// as the tool converts on one thread, but for the row pairs beside a boundary of the 32-row bands, which libswscale treats as the edge
// of a picture (as the tool's own threads do at their slices). Sizes whose
// rows libswscale writes whole are cut into bands; the others go whole. The
// number of threads changes nothing.
TEST(RawPictureConverter, GivesTheBytesTheFfmpegToolGivesOnRealPictures) {
  struct Size {
    int width, height;
  };
  for (const Size& size : {Size{1280, 720}, Size{854, 480}, Size{160, 120}, Size{150, 100}}) {
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.mp4");
    // A yuv420p source, as cameras and encoders give: the decoding worker
    // then writes its pictures as they are.
    ASSERT_TRUE(testmedia::makeClip(clip, 0.2, size.width, size.height, 25, false, {"-pix_fmt", "yuv420p"}));
    const QByteArray yuv = rawPictures(clip, "yuv420p", dir.filePath("in.yuv"));
    const QByteArray bgr = rawPictures(clip, "bgr24", dir.filePath("in.bgr"));
    RawFrameFormat format{size.width, size.height, 25, 1, RawPixels::Yuv420p, RawPixels::Yuv420p};
    const size_t yuvBytes = RawPictureConverter::pictureBytes(RawPixels::Yuv420p, size.width, size.height);
    const size_t bgrBytes = RawPictureConverter::pictureBytes(RawPixels::Bgr24, size.width, size.height);
    ASSERT_GT(yuvBytes, 0u);
    const int pictures = int(yuv.size() / qsizetype(yuvBytes));
    ASSERT_GE(pictures, 3);
    ASSERT_EQ(bgr.size(), qsizetype(bgrBytes) * pictures);

    // The pictures after the effect, as the encoding worker would read them.
    QByteArray changed;
    for (int i = 0; i < pictures; ++i) {
      Frame24 picture = Frame24::copyOf(reinterpret_cast<uint8_t*>(const_cast<char*>(bgr.constData())) + bgrBytes * i,
                                        size.width, size.height, size.width * 3, 3);
      applyBrightness(picture, 40);
      for (int y = 0; y < size.height; ++y) changed.append(reinterpret_cast<const char*>(picture.row(y)), size.width * 3);
    }
    ASSERT_TRUE(testmedia::writeFile(dir.filePath("changed.bgr"), changed));
    ASSERT_TRUE(testmedia::runFfmpeg({"-filter_threads", "1", "-f", "rawvideo", "-pixel_format", "bgr24", "-video_size",
                                      QStringLiteral("%1x%2").arg(size.width).arg(size.height), "-i",
                                      dir.filePath("changed.bgr"), "-f", "rawvideo", "-pix_fmt", "yuv420p",
                                      dir.filePath("out.yuv")}));
    const QByteArray expectedOut = readAll(dir.filePath("out.yuv"));
    ASSERT_EQ(expectedOut.size(), qsizetype(yuvBytes) * pictures);

    const bool banded = size.width % 8 == 0;
    const auto besideBandEdge = [&](int lumaRow) { return banded && (lumaRow % 32 < 2 || lumaRow % 32 >= 30); };
    std::vector<uint8_t> firstPoolOut;
    for (int threads : {1, 6}) {
      BandPool pool(threads);
      RawPictureConverter converter(format, pool);
      Frame24 picture(size.width, size.height);
      std::vector<uint8_t> out(yuvBytes + 64);
      for (int i = 0; i < pictures; ++i) {
        ASSERT_TRUE(converter.toPicture(reinterpret_cast<const uint8_t*>(yuv.constData()) + yuvBytes * i, picture));
        const uint8_t* expected = reinterpret_cast<const uint8_t*>(bgr.constData()) + bgrBytes * i;
        for (int y = 0; y < size.height; ++y) {
          ASSERT_EQ(std::memcmp(picture.row(y), expected + size_t(y) * size.width * 3, size_t(size.width) * 3), 0)
              << "into BGR: row " << y << " of picture " << i << ", " << size.width << "x" << size.height << ", "
              << threads << " threads";
        }
        applyBrightness(picture, 40);
        ASSERT_TRUE(converter.fromPicture(picture, out.data()));
        const uint8_t* expected420 = reinterpret_cast<const uint8_t*>(expectedOut.constData()) + yuvBytes * i;
        int differentRows = 0;
        for (int y = 0; y < size.height; ++y) {
          const size_t at = size_t(y) * size.width;
          const bool same = std::memcmp(out.data() + at, expected420 + at, size_t(size.width)) == 0;
          EXPECT_TRUE(same || besideBandEdge(y)) << "luma row " << y << " of picture " << i << ", " << size.width << "x"
                                                << size.height;
          differentRows += !same;
        }
        const int chromaWidth = size.width / 2;
        for (int plane = 0; plane < 2; ++plane) {
          for (int y = 0; y < size.height / 2; ++y) {
            const size_t at = size_t(size.width) * size.height + size_t(plane) * chromaWidth * (size.height / 2) +
                              size_t(y) * chromaWidth;
            const bool same = std::memcmp(out.data() + at, expected420 + at, size_t(chromaWidth)) == 0;
            EXPECT_TRUE(same || besideBandEdge(2 * y)) << "chroma row " << y << " of picture " << i;
            differentRows += !same;
          }
        }
        if (!banded) {
          EXPECT_EQ(differentRows, 0);
        }
        if (i == 0 && threads == 1) {
          firstPoolOut.assign(out.begin(), out.end());
        } else if (i == 0) {
          EXPECT_TRUE(firstPoolOut == std::vector<uint8_t>(out.begin(), out.end()));
        }
      }
      EXPECT_EQ(converter.extraCopies(), size.width % 8 == 0 ? 0 : 2 * pictures);
    }
  }
}

// A hooked 720p conversion: each picture is converted once on the way in and
// once on the way out and copied nowhere else; the hook changes it in place,
// in one of the stage's three working frames.
TEST(EffectStage, ConvertsEachPictureOnceEachWayAndHandsTheHookItsOwnPicture) {
  testapp::coreApplication();
  QTemporaryDir dir;
  const QString clip = dir.filePath("clip.mp4");
  ASSERT_TRUE(testmedia::makeClip(clip, 1, 1280, 720, 25, true));
  TFFEncoder encoder;
  std::vector<const uint8_t*> pictureMemory;
  encoder.OnVideoOutputHook = [&](HookInfo& info) {
    pictureMemory.push_back(info.picture.bits());
    applyBrightness(info.picture, 40);
  };
  const int task = encoder.AddTask(testjob::inputOf(clip, {}));
  ASSERT_GE(task, 0);
  ASSERT_GE(encoder.SetOutput(task, testjob::outputOf(dir.filePath("out.mp4"), " -c:v libx264 -preset ultrafast", false,
                                                   true, false)),
            0);
  bool finished = false, ended = false;
  QObject::connect(&encoder, &TFFEncoder::OnTerminate, [&](const TerminateInfo& info) {
    if (info.TaskIndex == 0) finished = info.Finished;
  });
  QObject::connect(&encoder, &TFFEncoder::runEnded, [&] { ended = true; });
  const EffectStageCounts before = effectStageCounts();
  encoder.StartTask(1);
  QElapsedTimer clock;
  clock.start();
  while (!ended && clock.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(finished);
  const EffectStageCounts after = effectStageCounts();
  EXPECT_EQ(after.pictures - before.pictures, 25);
  EXPECT_EQ(after.conversionsIn - before.conversionsIn, 25);
  EXPECT_EQ(after.conversionsOut - before.conversionsOut, 25);
  EXPECT_EQ(after.extraCopies - before.extraCopies, 0);
  ASSERT_EQ(pictureMemory.size(), 25u);
  EXPECT_LE(std::set<const uint8_t*>(pictureMemory.begin(), pictureMemory.end()).size(), 3u);
  QString probe;
  testmedia::runProgram("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                                    "stream=pix_fmt,width,height,nb_read_frames", "-of", "csv=p=0", dir.filePath("out.mp4")},
                        &probe);
  EXPECT_EQ(probe.trimmed(), "1280,720,yuv420p,25");
}

}  // namespace
