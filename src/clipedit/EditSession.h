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

// The crop the band stands for now, written into the shown fields; the item
// stores it when any of the six fields changed. True when it stored.
bool updateCrop(TDVDItem& item, CropFields& shownFields, const BandRect& band, const PictureRect& picture,
                const CropScales& scales, int frameWidth, int frameHeight);

// The render of the edited pane: the working frame, cropped to the item's
// crop when it is enabled, through the items' one renderer into `edited`. The
// working frame itself is not changed.
void renderPreview(ItemEffectRenderer& renderer, const EffectSettings& settings, const Frame24& workingFrame,
                   const TDVDItem& item, Frame24& edited);

}  // namespace ferrowind
