/*
 * Converts between pixels and item indexes by whole 74-pixel slots.
 */
#include "clipedit/ThumbnailStrip.h"

#include <algorithm>
#include <cstdlib>

namespace ferrowind::strip {

int paintBoxWidth(int itemCount) { return kSlotWidth * std::max(itemCount, 0) + 10; }

// A left of -160 gives 160 / 74 = 2, so a partly hidden slot is still painted.
int firstVisible(int paintBoxLeft) { return std::abs(paintBoxLeft) / kSlotWidth; }

int endVisible(int firstVisible, int itemCount) { return std::min(firstVisible + kVisibleSlots, itemCount); }

int itemAt(int x, int itemCount) {
  if (itemCount <= 0) return -1;
  return std::clamp(x / kSlotWidth, 0, itemCount - 1);
}

}  // namespace ferrowind::strip
