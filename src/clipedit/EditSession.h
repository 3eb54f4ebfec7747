#pragma once

#include "clipedit/CropBand.h"
#include "conversion/ItemEffects.h"

#include <cstdint>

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

// Reset: the whole source is kept again.
void resetTrim(TDVDItem& item, int64_t lengthMicros);

// The render of the edited pane: the working frame, cropped to the item's
// crop when it is enabled, through the items' one renderer into `edited`. The
// working frame itself is not changed.
void renderPreview(ItemEffectRenderer& renderer, const EffectSettings& settings, const Frame24& workingFrame,
                   const TDVDItem& item, Frame24& edited);

}  // namespace ferrowind
