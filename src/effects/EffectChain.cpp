/*
 * Runs a frame through the effects in a fixed order, skipping those left at zero. EffectRenderer
 * works on its own 24-bit picture, then draws the result back onto the source frame or copies it
 * to another picture. Scratch lines are used as they stand, so a changed OldFilm value needs
 * rebuildScratchLines() before the next render.
 */
#include "effects/EffectChain.h"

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
  if (settings.Saturation != 0) applySaturation(picture, settings.Saturation + 255);
  if (settings.Mosaic != 0) applyMosaic(picture, settings.Mosaic, settings.Mosaic);
  if (settings.Blur != 0) applyBlur(picture, settings.Blur);
  if (settings.Sharpen != 0) applySharpen(picture, settings.Sharpen);
  if (settings.Emboss != 0) applyEmboss(picture);
  if (settings.Noise != 0) applyNoise(picture, settings.Noise, random);
  // The argument falls as OldFilm grows: 4 gives 155, and from 11 up max holds it at 0 instead of
  // letting it go negative.
  if (settings.OldFilm != 0) applySaturation(picture, std::max(0, 255 - 25 * settings.OldFilm));
  // The three additions touch separate channels, so one pass gives what
  // three single-channel passes give.
  if (settings.Red != 0 || settings.Green != 0 || settings.Blue != 0)
    applyAddChannels(picture, settings.Red, settings.Green, settings.Blue);
}

void EffectRenderer::rebuildScratchLines(int oldFilm, int frameWidth) {
  m_lines.clear();
  // Integer division: 4 gives one line and 12 gives three, while zero or a negative value still
  // gives one.
  for (int n = std::max(oldFilm, 0) / 5 + 1; n > 0; --n) {
    m_random.reseed();
    m_lines.push_back(makeScratchLine(frameWidth, m_random));
  }
}

const Frame24& EffectRenderer::applyChain(const EffectSettings& settings, const BitmapView& frame) {
  m_picture.assign(frame);
  if (settings.OldFilm != 0) m_picture = composeOldFilm(m_picture, m_lines, m_clip.get(), m_random);
  applyEffectSteps(m_picture, settings, m_random);
  return m_picture;
}

void EffectRenderer::renderInPlace(const EffectSettings& settings, const BitmapView& frame) {
  // The frame can be both source and destination because the whole chain has finished in m_picture
  // before anything is drawn back.
  applyChain(settings, frame).drawOnto(frame);
}

void EffectRenderer::renderInto(const EffectSettings& settings, const BitmapView& frame, Frame24& destination) {
  destination = applyChain(settings, frame);
}

}  // namespace ferrowind
