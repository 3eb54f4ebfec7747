#pragma once

#include "profiles/TFormat.h"
#include "sources/ItemList.h"

#include <QString>

#include <array>
#include <vector>

namespace ferrowind {

inline constexpr int kRecentSlots = 16;
using RecentSlots = std::array<int, kRecentSlots>;  // [0] is Recent_1; -1 is an empty slot

// The slots after choosing `chosen`: it goes to the front, the others move
// down one place, its old place is left empty (-1) rather than closed up, and
// the last slot falls off.
RecentSlots shiftRecentSlots(const RecentSlots& recent, int chosen);

// The profiles of the "Recent" page in slot order, without empty slots and
// indexes outside a catalogue of `profileCount` profiles.
std::vector<int> recentPageProfiles(const RecentSlots& recent, int profileCount);

// Recent_1..Recent_16 as stored; indexes outside the catalogue read as -1.
RecentSlots readRecentSlots(int profileCount);
void writeRecentSlots(const RecentSlots& recent);

// The chosen profile's defaults for one item, with the size estimate and "Ready".
void applyProfileToItem(TDVDItem& item, const TFormat& profile, int profileIndex, SourceKind kind);
// The same for every item of the list, checked or not.
void applyProfileToItems(ItemList& items, const TFormat& profile, int profileIndex);

// Stores a choice made on page `pageCaption`: LastClick always; when it differs
// from `currentDefault`, also ProFiles/Default and the shifted recent slots.
// Returns whether the default changed.
bool recordProfileChoice(const QString& pageCaption, int chosen, int currentDefault, int profileCount);

}  // namespace ferrowind
