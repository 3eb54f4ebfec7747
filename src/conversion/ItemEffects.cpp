#include "conversion/ItemEffects.h"

#include "sources/TDVDItem.h"

#include <algorithm>

namespace ferrowind {

EffectSettings effectSettingsOf(const TDVDItem& item) {
  EffectSettings settings;
  static_cast<EffectValues&>(settings) = item.Effects;
  settings.FlipVertical = item.FlipVertical;
  settings.FlipHorizontal = item.FlipHorizontal;
  return settings;
}

CropEdges cropOfFlippedPicture(const CropEdges& crop, FrameSize picture, const EffectSettings& settings) {
  CropEdges mirrored = crop;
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
  m_clipTried = true;
}

void ItemEffectRenderer::rewindClip() {
  if (OldFilmFrameSource* clip = m_chain.oldFilmClip()) clip->seekToStart();
}

void ItemEffectRenderer::prepare(const EffectSettings& settings, int frameWidth) {
  if (settings.OldFilm > 0 && !m_clipTried) {
    m_clipTried = true;
    if (m_openClip) m_chain.setOldFilmClip(m_openClip());
  }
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
