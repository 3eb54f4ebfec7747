#include "support/TestMedia.h"
#include "effects/BandPool.h"
#include "effects/EffectChain.h"
#include "media/probe/OldFilmClip.h"
#include "media/probe/TFFDecoder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// Pictures of a real 720p H.264 clip through the chain with every effect on,
// the shipped old-film clip and the noise included: the chain cut into bands
// on many threads gives, frame after frame, the bytes of the chain on one,
// and leaves the generator and the scratch lines as that does.
TEST(BandedChainOnRealPictures, EveryEffectGivesTheOneThreadBytesFrameAfterFrame) {
  const QString clip = testmedia::fixtureFile("chain720.mp4", [](const QString& path) {
    return testmedia::makeClip(path, 0.4, 1280, 720, 25, false, {"-pix_fmt", "yuv420p"});
  });
  ASSERT_FALSE(clip.isEmpty());
  const QString oldFilm = QStringLiteral(FERROWIND_APP_DIR "/Data/oldfilm.dat");

  std::vector<EffectSettings> chains(3);
  for (EffectSettings& s : chains) {
    s.Brightness = 40, s.Contrast = 25, s.Saturation = -70, s.Mosaic = 2, s.Blur = 3, s.Sharpen = 2, s.Emboss = 4,
    s.Noise = 90, s.OldFilm = 12, s.Red = 30, s.Green = -20, s.Blue = 15;
  }
  chains[1].FlipHorizontal = true;
  chains[1].Emboss = 0;
  chains[2].FlipVertical = true;
  chains[2].Mosaic = 0;
  chains[2].OldFilm = 3;

  BandPool one(1), many(6);
  for (const EffectSettings& settings : chains) {
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.open(clip)) << decoder.lastError().toStdString();
    EffectRenderer reference, banded;
    reference.setBandPool(one);
    banded.setBandPool(many);
    for (EffectRenderer* renderer : {&reference, &banded}) {
      auto film = std::make_unique<OldFilmClip>();
      ASSERT_TRUE(film->open(oldFilm)) << film->lastError().toStdString();
      renderer->setOldFilmClip(std::move(film));
      renderer->random().seedRepeatable(11);
      renderer->rebuildScratchLines(settings.OldFilm, 1280);
    }
    int frames = 0;
    while (decoder.decodeNextPicture()) {
      Frame24 a(decoder.pictureWidth(), decoder.pictureHeight());
      ASSERT_TRUE(decoder.copyPicture(a.view()));
      Frame24 b = a;
      reference.renderFrame(settings, a);
      banded.renderFrame(settings, b);
      ASSERT_TRUE(a == b) << "frame " << frames << ", OldFilm " << settings.OldFilm;
      ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(reference.random().seed(), banded.random().seed());
    ASSERT_EQ(reference.scratchLines().size(), banded.scratchLines().size());
    for (size_t i = 0; i < reference.scratchLines().size(); ++i)
      EXPECT_EQ(reference.scratchLines()[i].X, banded.scratchLines()[i].X);
  }
}

}  // namespace
