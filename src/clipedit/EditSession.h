#pragma once

#include "clipedit/CropBand.h"
#include "conversion/ItemEffects.h"

#include <cstdint>
#include <functional>

namespace ferrowind {

struct TDVDItem;

// The span being edited, loaded from the item whenever the editor shows it.
struct WorkingTrim {
  int64_t startMicros = 0;
  int64_t endMicros = 0;
  int64_t cutMicros() const { return endMicros - startMicros; }
};
WorkingTrim trimOf(const TDVDItem& item);

// The editor length of an item: a DVD title's TitleSeconds in microseconds,
// rounded, or a file's DurationMicros.
int64_t editorLengthOf(const TDVDItem& item, bool dvdMode);

// How much wider than stored a picture of the item is shown: a DVD title's
// 4:3 or 16:9 over its stored frame (720 x 576 at 16:9 shows 1024 wide); 1 for
// files, whose pictures are shown as decoded.
double pixelAspectOf(const TDVDItem& item, bool dvdMode, int frameWidth, int frameHeight);

// Reset: the whole source is kept again.
void resetTrim(TDVDItem& item, int64_t lengthMicros);

// A subtitle the output draws after its crop, as it draws a text one: the
// crop step takes `plain`, the working frame without it, and `draw` draws it
// onto the cropped picture. Empty for none.
struct SubtitleAfterCrop {
  const Frame24* plain = nullptr;
  std::function<void(Frame24&)> draw;
  explicit operator bool() const { return plain && draw; }
};

// The render of the edited pane: the working frame, cropped to the item's
// crop when it is enabled, through the items' one renderer into `edited`. The
// working frame itself is not changed.
void renderPreview(ItemEffectRenderer& renderer, const EffectSettings& settings, const Frame24& workingFrame,
                   const TDVDItem& item, Frame24& edited, const SubtitleAfterCrop& subtitle = {});

}  // namespace ferrowind
