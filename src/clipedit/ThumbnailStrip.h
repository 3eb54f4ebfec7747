#pragma once

namespace ferrowind {

// The editor's strip of item thumbnails: 74-pixel slots in a paint box that
// scrolls inside a 733 x 53 box.
namespace strip {

inline constexpr int kSlotWidth = 74;
inline constexpr int kVisibleSlots = 16;

// The paint box's width for a number of items.
int paintBoxWidth(int itemCount);
// The first item painted for the paint box's left (0 or negative while
// scrolled) and one past the last.
int firstVisible(int paintBoxLeft);
int endVisible(int firstVisible, int itemCount);
// The item under a press at x (paint box pixels), clamped to the list; -1
// without items.
int itemAt(int x, int itemCount);

}  // namespace strip
}  // namespace ferrowind
