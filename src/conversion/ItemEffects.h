#pragma once

#include "conversion/FrameGeometry.h"
#include "effects/EffectChain.h"

#include <functional>
#include <memory>

namespace ferrowind {

struct TDVDItem;

// What an item's pictures are rendered with: its twelve effect values and its
// flips, all stored on the item.
EffectSettings effectSettingsOf(const TDVDItem& item);

// The crop rectangle that, taken from the flipped picture, holds what `crop`
// holds of the picture before the flips: mirrored across the flipped axes.
CropEdges cropOfFlippedPicture(const CropEdges& crop, FrameSize picture, const EffectSettings& settings);

// Where a renderer gets the old-film clip, the first time a picture asks for
// the look; null when the clip cannot be read (the look then goes without the
// clip's texture).
using OldFilmClipOpener = std::function<std::unique_ptr<OldFilmFrameSource>()>;

// The one way items' pictures are rendered, by the editor's preview and by the
// conversion's hook alike: the one effect chain, the old-film clip from the
// opener, and one scratch-line rule. A picture with the old-film look gets its
// value's lines ((value div 5) + 1, made for the picture's width) unless the
// renderer holds lines of that count and width already, so that the lines
// drift on from picture to picture. Not thread-safe: callers take turns.
class ItemEffectRenderer {
 public:
  explicit ItemEffectRenderer(OldFilmClipOpener openClip = {});

  // A clip opened already (the editor checks it when it is made).
  void setOldFilmClip(std::unique_ptr<OldFilmFrameSource> clip);
  // The clip from its start again; nothing without one.
  void rewindClip();

  // A new Old Film value was chosen: the next picture gets fresh lines, also
  // when the count stays the same.
  void oldFilmValueChosen() { m_freshLines = true; }

  // Preview: into a picture of the frame's size. Output: the frame itself.
  void renderInto(const EffectSettings& settings, const BitmapView& frame, Frame24& destination);
  void renderInPlace(const EffectSettings& settings, const BitmapView& frame);
  // Output, where the picture is a working frame of its own: changed in place.
  void renderFrame(const EffectSettings& settings, Frame24& picture);
  // Output of a conversion: as renderFrame, but what the picture gets depends
  // on its index in the task alone (the generator seeded from the index, the
  // lines and the clip where a run from the task's first picture leaves
  // them), so that renderers that each take a piece of the task give the
  // pictures one renderer gives the whole. Pictures in index order cost
  // nothing more; a jump costs the lines' moves since the first picture.
  void renderTaskPicture(const EffectSettings& settings, Frame24& picture, int64_t pictureIndex);

  EffectRenderer& chain() { return m_chain; }

 private:
  void prepare(const EffectSettings& settings, int frameWidth);
  void openClipOnce(const EffectSettings& settings);
  void placeAtTaskPicture(const EffectSettings& settings, int frameWidth, int64_t pictureIndex);

  EffectRenderer m_chain;
  OldFilmClipOpener m_openClip;
  bool m_clipTried = false;
  bool m_freshLines = false;
  int m_linesWidth = 0;
  int64_t m_nextTaskPicture = -1;  // the index renderTaskPicture needs no placing for
};

}  // namespace ferrowind
