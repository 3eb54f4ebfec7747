/*
 * Renders items' pictures through one effect chain, which holds the scratch lines, the random
 * generator and the old-film clip. Plain render calls go through prepare, which keeps lines that
 * still fit so that they drift from picture to picture. Task pictures take another path: the
 * generator is seeded from the picture's index, and lines and clip are placed anew only when the
 * index does not follow on or the width changes.
 */
#include "conversion/ItemEffects.h"

#include "sources/TDVDItem.h"

#include "effects/OldFilmLook.h"

#include <algorithm>

namespace ferrowind {

EffectSettings effectSettingsOf(const TDVDItem& item) {
  EffectSettings settings;
  // Assigning through the base reference copies the effect values in one go; the flips are
  // separate fields of the item and follow below.
  static_cast<EffectValues&>(settings) = item.Effects;
  settings.FlipVertical = item.FlipVertical;
  settings.FlipHorizontal = item.FlipHorizontal;
  return settings;
}

CropEdges cropOfFlippedPicture(const CropEdges& crop, FrameSize picture, const EffectSettings& settings) {
  CropEdges mirrored = crop;
  // The edges swap roles: in a 720 wide picture, left 10 and right 700 become 20 and 710, still
  // 690 apart.
  if (settings.FlipHorizontal) {
    mirrored.left = picture.width - crop.right;
    mirrored.right = picture.width - crop.left;
  }
  if (settings.FlipVertical) {
    mirrored.top = picture.height - crop.bottom;
    mirrored.bottom = picture.height - crop.top;
  }
  return mirrored;
}

ItemEffectRenderer::ItemEffectRenderer(OldFilmClipOpener openClip) : m_openClip(std::move(openClip)) {}

void ItemEffectRenderer::setOldFilmClip(std::unique_ptr<OldFilmFrameSource> clip) {
  m_chain.setOldFilmClip(std::move(clip));
  // Counts as the one attempt, so the opener never replaces a clip handed in.
  m_clipTried = true;
}

void ItemEffectRenderer::rewindClip() {
  if (OldFilmFrameSource* clip = m_chain.oldFilmClip()) clip->seekToStart();
}

namespace {

// The seeds of a task's pictures and of its first lines, far apart in the
// generator's sequence of reseeds (the old-film look reseeds once per pixel).
uint64_t taskPictureSeed(int64_t pictureIndex) { return uint64_t(pictureIndex) + 1; }
constexpr uint64_t kTaskLinesSeed = 0;

}  // namespace

void ItemEffectRenderer::openClipOnce(const EffectSettings& settings) {
  if (settings.OldFilm > 0 && !m_clipTried) {
    // Set before the opener runs, so a clip that cannot be read is not tried again for each
    // picture.
    m_clipTried = true;
    if (m_openClip) m_chain.setOldFilmClip(m_openClip());
  }
}

void ItemEffectRenderer::prepare(const EffectSettings& settings, int frameWidth) {
  openClipOnce(settings);
  // A value of 12 asks for 12 / 5 + 1 = 3 lines; the max keeps a negative value from wrapping in
  // the unsigned count.
  const size_t lineCount = size_t(std::max(settings.OldFilm, 0) / 5 + 1);
  const bool linesFit = m_chain.scratchLines().size() == lineCount && m_linesWidth == frameWidth;
  if (m_freshLines || (settings.OldFilm > 0 && !linesFit)) {
    m_chain.rebuildScratchLines(settings.OldFilm, frameWidth);
    m_linesWidth = frameWidth;
    m_freshLines = false;
  }
}

void ItemEffectRenderer::renderInto(const EffectSettings& settings, const BitmapView& frame, Frame24& destination) {
  prepare(settings, frame.width);
  m_chain.renderInto(settings, frame, destination);
}

void ItemEffectRenderer::renderInPlace(const EffectSettings& settings, const BitmapView& frame) {
  prepare(settings, frame.width);
  m_chain.renderInPlace(settings, frame);
}
void ItemEffectRenderer::renderFrame(const EffectSettings& settings, Frame24& picture) {
  prepare(settings, picture.width());
  m_chain.renderFrame(settings, picture);
}

}  // namespace ferrowind

namespace ferrowind {

void ItemEffectRenderer::placeAtTaskPicture(const EffectSettings& settings, int frameWidth, int64_t pictureIndex) {
  // With the look off, m_linesWidth may never match the picture, so renderTaskPicture can come
  // here each time; returning at once keeps that cheap.
  if (settings.OldFilm <= 0) return;
  EffectRandom& random = m_chain.random();
  random.seedRepeatable(kTaskLinesSeed);
  m_chain.rebuildScratchLines(settings.OldFilm, frameWidth);
  m_linesWidth = frameWidth;
  m_freshLines = false;
  // Each earlier picture drew its lines first, with its own seed.
  for (int64_t k = 0; k < pictureIndex; ++k) {
    // Placing at index 3 replays seeds 1, 2 and 3; picture 3 itself is then drawn with seed 4.
    random.seedRepeatable(taskPictureSeed(k));
    advanceScratchLines(m_chain.scratchLines(), frameWidth, random);
  }
  if (OldFilmFrameSource* clip = m_chain.oldFilmClip()) positionOldFilmClip(*clip, pictureIndex);
}

void ItemEffectRenderer::renderTaskPicture(const EffectSettings& settings, Frame24& picture, int64_t pictureIndex) {
  // Has to come before the placing, which can only position a clip that is already open.
  openClipOnce(settings);
  if (pictureIndex != m_nextTaskPicture || m_linesWidth != picture.width())
    placeAtTaskPicture(settings, picture.width(), pictureIndex);
  m_chain.random().seedRepeatable(taskPictureSeed(pictureIndex));
  m_chain.renderFrame(settings, picture);
  m_nextTaskPicture = pictureIndex + 1;
}

}  // namespace ferrowind
