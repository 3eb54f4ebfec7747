/*
 * Runs the effect settings on one picture in a fixed order, on the calling thread or in bands on a
 * pool. The renderer's entry points all lead to runChain, which makes the old-film composition
 * first and runs the other steps on its result. Scratch lines, composition and Noise share one
 * generator, so the order of steps and frames decides the bytes.
 */
#include "effects/EffectChain.h"

#include "effects/BandedEffects.h"
#include "effects/NeighbourhoodEffects.h"
#include "effects/OldFilmLook.h"
#include "effects/PixelEffects.h"
#include "effects/ToneEffects.h"

#include <algorithm>

namespace ferrowind {

void applyEffectSteps(Frame24& picture, const EffectSettings& settings, EffectRandom& random) {
  if (settings.FlipVertical) applyFlipVertical(picture);
  if (settings.FlipHorizontal) applyFlipHorizontal(picture);
  if (settings.Brightness != 0) applyBrightness(picture, settings.Brightness);
  if (settings.Contrast != 0) applyContrast(picture, settings.Contrast);
  // The range -255 ... 255 becomes 0 ... 510, the scale on which the old-film greying below also
  // passes its amount.
  if (settings.Saturation != 0) applySaturation(picture, settings.Saturation + 255);
  if (settings.Mosaic != 0) applyMosaic(picture, settings.Mosaic, settings.Mosaic);
  if (settings.Blur != 0) applyBlur(picture, settings.Blur);
  if (settings.Sharpen != 0) applySharpen(picture, settings.Sharpen);
  if (settings.Emboss != 0) applyEmboss(picture);
  if (settings.Noise != 0) applyNoise(picture, settings.Noise, random);
  // OldFilm 4 gives 155; from 11 on the difference is negative and is held at 0.
  if (settings.OldFilm != 0) applySaturation(picture, std::max(0, 255 - 25 * settings.OldFilm));
  // The three additions touch separate channels, so one pass gives what
  // three single-channel passes give.
  if (settings.Red != 0 || settings.Green != 0 || settings.Blue != 0)
    applyAddChannels(picture, settings.Red, settings.Green, settings.Blue);
}

void applyEffectSteps(Frame24& picture, const EffectSettings& settings, EffectRandom& random, BandPool& pool) {
  if (pool.threadCount() <= 1 || picture.isEmpty()) return applyEffectSteps(picture, settings, random);
  if (settings.FlipVertical) applyFlipVertical(picture, pool);
  // Steps whose pixels depend on themselves alone run one after another on
  // each band while the band is at hand.
  if (settings.FlipHorizontal || settings.Brightness != 0 || settings.Contrast != 0 || settings.Saturation != 0) {
    // These steps stay within a row, even the horizontal flip, so bands cannot disturb each other.
    // The vertical flip crosses rows and has to come before them.
    forEachRowBand(pool, picture.height(), [&](int y0, int y1) {
      if (settings.FlipHorizontal) applyFlipHorizontalRows(picture, y0, y1);
      if (settings.Brightness != 0) applyBrightnessRows(picture, settings.Brightness, y0, y1);
      if (settings.Contrast != 0) applyContrastRows(picture, settings.Contrast, y0, y1);
      if (settings.Saturation != 0) applySaturationRows(picture, settings.Saturation + 255, y0, y1);
    }, picture.width());
  }
  if (settings.Mosaic != 0) applyMosaic(picture, settings.Mosaic, settings.Mosaic, pool);
  if (settings.Blur != 0) applyBlur(picture, settings.Blur, pool);
  if (settings.Sharpen != 0) applySharpen(picture, settings.Sharpen, pool);
  if (settings.Emboss != 0) applyEmboss(picture, pool);
  const bool addsChannels = settings.Red != 0 || settings.Green != 0 || settings.Blue != 0;
  if (settings.Noise != 0 || settings.OldFilm != 0 || addsChannels) {
    const int width = picture.width();
    forEachRowBand(pool, picture.height(), [&](int y0, int y1) {
      if (settings.Noise != 0) {
        // Each band draws from its own copy, because the other bands read the shared generator
        // too. The copy skips the draws of the rows above: at a width of 640, a band starting at
        // row 100 skips 64000.
        EffectRandom band = random;
        band.advance(uint64_t(y0) * uint64_t(width));
        applyNoiseRows(picture, settings.Noise, band, y0, y1);
      }
      if (settings.OldFilm != 0) applySaturationRows(picture, std::max(0, 255 - 25 * settings.OldFilm), y0, y1);
      if (addsChannels) applyAddChannelsRows(picture, settings.Red, settings.Green, settings.Blue, y0, y1);
    }, width);
    // Noise draws once per pixel.
    if (settings.Noise > 0) random.advance(uint64_t(width) * uint64_t(picture.height()));
  }
}

BandPool& EffectRenderer::bandPool() const { return m_pool ? *m_pool : BandPool::shared(); }

void EffectRenderer::rebuildScratchLines(int oldFilm, int frameWidth) {
  m_lines.clear();
  // An oldFilm of 12 makes 12 / 5 + 1 = 3 lines; 0 or a negative value makes one.
  for (int n = std::max(oldFilm, 0) / 5 + 1; n > 0; --n) {
    m_random.reseed();
    m_lines.push_back(makeScratchLine(frameWidth, m_random));
  }
}

void EffectRenderer::runChain(const EffectSettings& settings, Frame24& picture) {
  BandPool& pool = bandPool();
  if (settings.OldFilm != 0) {
    m_picture = composeOldFilm(picture, m_lines, m_clip.get(), m_random, pool);
    std::swap(picture, m_picture);
  }
  applyEffectSteps(picture, settings, m_random, pool);
}

const Frame24& EffectRenderer::applyChain(const EffectSettings& settings, const BitmapView& frame) {
  m_picture.assign(frame);
  // The copy is taken out of m_picture because runChain overwrites that member when OldFilm is on.
  // Swapping moves buffers, not pixels, and without OldFilm the same memory returns for the next
  // frame to reuse.
  Frame24 picture;
  std::swap(picture, m_picture);
  runChain(settings, picture);
  std::swap(picture, m_picture);
  return m_picture;
}

void EffectRenderer::renderFrame(const EffectSettings& settings, Frame24& picture) { runChain(settings, picture); }

void EffectRenderer::renderInPlace(const EffectSettings& settings, const BitmapView& frame) {
  applyChain(settings, frame).drawOnto(frame);
}

void EffectRenderer::renderInto(const EffectSettings& settings, const BitmapView& frame, Frame24& destination) {
  // This copies the pixels, so the destination keeps them when a later render changes m_picture.
  destination = applyChain(settings, frame);
}

}  // namespace ferrowind
