/*
 * Runs the old film effect on real clip files. A small clip of five known grey levels shows which
 * picture each render takes, and the same clip then drives a renderer long enough for its scratch
 * lines to be replaced. The clip that comes with the program must open and loop, and files that
 * are no clip must be refused. The last test runs the effects command and checks its output file
 * and its errors.
 */
#include "support/Pictures.h"
#include "support/TestMedia.h"
#include "effects/EffectChain.h"
#include "media/probe/OldFilmClip.h"
#include "effects/OldFilmLook.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ferrowind;
using pictures::Bgr;

namespace {

// Five lossless grey pictures: levels 60, 100, 140, 180, 220.
QString makeGreyStepClip(const QTemporaryDir& dir) {
  const QString path = dir.filePath("steps.mkv");
  const bool made = testmedia::runFfmpeg(
      {"-f", "lavfi", "-i", "color=c=black:size=16x12:rate=5:duration=1", "-vf",
       "format=gbrp,geq=r='40*N+60':g='40*N+60':b='40*N+60'", "-frames:v", "5", "-c:v", "png", path});
  // An empty path tells the caller that ffmpeg failed.
  return made ? path : QString();
}

TEST(OldFilmOnARealClip, EachRenderSkipsAPictureAndTheClipLoops) {
  QTemporaryDir dir;
  const QString path = makeGreyStepClip(dir);
  ASSERT_FALSE(path.isEmpty());
  OldFilmClip clip;
  ASSERT_TRUE(clip.open(path)) << clip.lastError().toStdString();

  EffectRandom random;
  random.seedRepeatable(1);
  // Without scratch lines, and over a white frame, the composed pixel has exactly the clip's grey
  // level, so each value names the picture used.
  std::vector<TOLDLine> noLines;
  const Frame24 white = pictures::uniform(16, 12, Bgr{255, 255, 255});
  std::vector<int> levels;
  // Each render drops one picture and shows the next: 60 dropped and 100 shown, 140 dropped and
  // 180 shown, then 220 dropped and the clip starts over with 60. The sixth render begins right
  // after 220, at the end of the clip, and shows 60 again.
  for (int i = 0; i < 7; ++i) levels.push_back(pictures::at(composeOldFilm(white, noLines, &clip, random), 5, 5).green);
  // After the last picture the dropped decode meets the end; the clip starts
  // over and its first picture is the one shown.
  EXPECT_EQ(levels, (std::vector<int>{100, 180, 60, 140, 220, 60, 140}));
}

TEST(OldFilmOnARealClip, ScratchLinesDieAndAreReplacedOverManyFrames) {
  QTemporaryDir dir;
  const QString path = makeGreyStepClip(dir);
  ASSERT_FALSE(path.isEmpty());
  auto clip = std::make_unique<OldFilmClip>();
  ASSERT_TRUE(clip->open(path));

  EffectRenderer renderer;
  renderer.random().seedRepeatable(8);
  // The renderer takes over ownership, so clip is null from here on.
  renderer.setOldFilmClip(std::move(clip));
  renderer.rebuildScratchLines(30, 16);
  // A copy, because the renders below change the renderer's own lines.
  const std::vector<TOLDLine> first = renderer.scratchLines();
  ASSERT_EQ(first.size(), 7u);

  Frame24 frame = pictures::uniform(16, 12, Bgr{255, 255, 255});
  EffectSettings settings;
  // The same strength as the lines were built for above, with 16 as the frame width.
  settings.OldFilm = 30;
  int framesWithScratches = 0;
  for (int i = 0; i < 100; ++i) {  // longer than any line lives
    const Frame24& out = renderer.applyChain(settings, frame.view());
    bool scratched = false;
    // The clip's darkest level is 60 and the frame is white, so a green value of 0 in the top row
    // can come from a scratch alone.
    for (int x = 0; x < 16; ++x) scratched |= pictures::at(out, x, 0).green == 0;
    framesWithScratches += scratched;
  }
  // As many lines as at the start, since a dead line is replaced and not just removed.
  const std::vector<TOLDLine>& now = renderer.scratchLines();
  ASSERT_EQ(now.size(), 7u);
  for (const TOLDLine& line : now) {
    EXPECT_FALSE(line.Dead);
    EXPECT_GT(line.Life, 0);
    EXPECT_LE(line.Life, 99);
  }
  // All seven first lines have died: none of the lines now is one of them in its later state.
  int survivors = 0;
  // A line loses one unit of life per render, so a survivor would have the old life less 100 and
  // its old speed.
  for (const TOLDLine& old : first)
    for (const TOLDLine& line : now)
      survivors += line.Life == old.Life - 100 && line.Speed == old.Speed;
  EXPECT_EQ(survivors, 0);
  EXPECT_GT(framesWithScratches, 50);
}

TEST(OldFilmOnARealClip, ShippedClipOpensAndGivesPictures) {
  OldFilmClip clip;
  ASSERT_TRUE(clip.open(QStringLiteral(FERROWIND_APP_DIR "/Data/oldfilm.dat"))) << clip.lastError().toStdString();
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(advanceOldFilmClip(clip)) << i;  // loops past its 50 pictures
  EXPECT_GT(clip.pictureWidth(), 0);
}

TEST(OldFilmOnARealClip, FilesThatAreNoClipAreRefused) {
  QTemporaryDir dir;
  // Has the shipped clip's file name, so the content must be what gets it refused.
  const QString text = dir.filePath("oldfilm.dat");
  ASSERT_TRUE(testmedia::writeFile(text, "not a clip at all"));
  OldFilmClip clip;
  EXPECT_FALSE(clip.open(text));
  EXPECT_FALSE(clip.lastError().isEmpty());
  // Uses the same object after a failed open, this time with a path that does not exist.
  EXPECT_FALSE(clip.open(dir.filePath("missing.dat")));
}

TEST(EffectsVerb, WritesA24BitPictureAndRefusesBadValues) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in.png");
  // The odd width matters for BMP: 33 pixels take 99 bytes, and rows are padded to a multiple of
  // 4, here 100.
  ASSERT_TRUE(testmedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=33x21", "-frames:v", "1", in}));
  const QString cli = QStringLiteral(FERROWIND_APP_DIR "/ferrowind-cli");
  const QString out = dir.filePath("out.bmp");
  QString err;
  EXPECT_EQ(testmedia::runProgram(cli, {"effects", in, out, "--seed", "3", "OldFilm=12", "Red=40"}, nullptr, &err),
            0)
      << err.toStdString();
  // A 24-bit BMP: bits per pixel at byte 28.
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray header = file.read(30);
  EXPECT_EQ(header.left(2), QByteArray("BM"));
  EXPECT_EQ(uint8_t(header[28]), 24);

  // A value above the range, one below it, an unknown name, and two flips that exclude each other.
  for (const QStringList& bad : {QStringList{"Noise=256"}, QStringList{"Blur=-1"}, QStringList{"Sepia=1"},
                                 QStringList{"FlipVertical=1", "FlipHorizontal=1"}}) {
    QString badErr;
    EXPECT_EQ(testmedia::runProgram(cli, QStringList{"effects", in, dir.filePath("bad.png")} + bad, nullptr, &badErr), 1)
        << bad.join(' ').toStdString();
    EXPECT_TRUE(badErr.contains("ferrowind-cli: ")) << badErr.toStdString();
    // A refused run must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.png")));
  }
}

}  // namespace
