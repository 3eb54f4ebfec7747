#pragma once

#include "common/BitmapView.h"
#include "effects/BandPool.h"
#include "effects/EffectRandom.h"
#include "effects/EffectSettings.h"
#include "effects/Frame24.h"
#include "effects/OldFilmFrameSource.h"
#include "effects/ScratchLine.h"

#include <memory>
#include <vector>

namespace ferrowind {

// The chain after its first step, in order: flips, Brightness, Contrast,
// Saturation(value + 255), Mosaic(v, v), Blur, Sharpen, Emboss, Noise, the
// old-film greying Saturation(max(0, 255 - 25 x OldFilm)) and the channel
// additions; each step only when its setting is non-zero or its switch on.
void applyEffectSteps(Frame24& picture, const EffectSettings& settings, EffectRandom& random);
// The same bytes and generator state, the steps cut into row bands and
// skewed columns that the pool's threads share (BandedEffects).
void applyEffectSteps(Frame24& picture, const EffectSettings& settings, EffectRandom& random, BandPool& pool);

// The one renderer of the program: it owns the generator, the scratch lines
// and the old-film clip reader, which carry over from frame to frame (and
// from the preview into conversions). Not thread-safe: callers take turns.
// Each render shares its work out over a BandPool, the program's one by
// default; the pictures are those of the chain done in one thread.
class EffectRenderer {
 public:
  EffectRandom& random() { return m_random; }
  std::vector<TOLDLine>& scratchLines() { return m_lines; }

  // What a change of the Old Film value does: every line is dropped, then
  // (oldFilm div 5) + 1 lines are made for the frame width, each after a
  // Reseed.
  void rebuildScratchLines(int oldFilm, int frameWidth);

  void setOldFilmClip(std::unique_ptr<OldFilmFrameSource> clip) { m_clip = std::move(clip); }
  OldFilmFrameSource* oldFilmClip() const { return m_clip.get(); }

  // The chain on a frame of 24 or 32 bits: the old-film composition (or a
  // 24-bit copy of the frame), then applyEffectSteps. The picture stays valid
  // until the next call.
  const Frame24& applyChain(const EffectSettings& settings, const BitmapView& frame);

  // The chain on a 24-bit picture in place: no copy of it is made (the
  // old-film composition makes a new picture and swaps it in).
  void renderFrame(const EffectSettings& settings, Frame24& picture);

  // Output mode: the frame itself is the destination.
  void renderInPlace(const EffectSettings& settings, const BitmapView& frame);
  // Preview mode: the destination is a picture of the frame's size.
  void renderInto(const EffectSettings& settings, const BitmapView& frame, Frame24& destination);

  // The threads a render uses; the pool must outlive the renderer's use of it.
  void setBandPool(BandPool& pool) { m_pool = &pool; }
  BandPool& bandPool() const;

 private:
  void runChain(const EffectSettings& settings, Frame24& picture);

  BandPool* m_pool = nullptr;
  EffectRandom m_random;
  std::vector<TOLDLine> m_lines;
  std::unique_ptr<OldFilmFrameSource> m_clip;
  Frame24 m_picture;
};

}  // namespace ferrowind
