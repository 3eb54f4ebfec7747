/*
 * Carries out the choice of a profile: it updates items with the profile's settings and keeps the
 * stored default and recent list in step. recordProfileChoice reads the slots, shifts them and
 * writes them all back.
 */
#include "profiles/ProfileChoice.h"

#include "settings/AppSettings.h"
#include "profiles/ProfileApply.h"

namespace ferrowind {

// Choosing 3 with slots 5, 3, 7 gives 3, 5, -1, 7.
RecentSlots shiftRecentSlots(const RecentSlots& recent, int chosen) {
  RecentSlots shifted{};
  shifted[0] = chosen;
  for (int n = kRecentSlots - 1; n >= 1; --n) {
    const int moved = recent[size_t(n - 1)];
    shifted[size_t(n)] = moved == chosen ? settings::kEmptyRecentSlot : moved;
  }
  return shifted;
}

std::vector<int> recentPageProfiles(const RecentSlots& recent, int profileCount) {
  std::vector<int> profiles;
  for (int index : recent) {
    if (index >= 0 && index < profileCount) profiles.push_back(index);
  }
  return profiles;
}

RecentSlots readRecentSlots(int profileCount) {
  RecentSlots recent{};
  // Slots count from 0 here and from 1 in the settings.
  for (int n = 0; n < kRecentSlots; ++n) recent[size_t(n)] = settings::recentProfile(n + 1, profileCount);
  return recent;
}

void writeRecentSlots(const RecentSlots& recent) {
  for (int n = 0; n < kRecentSlots; ++n) settings::setRecentProfile(n + 1, recent[size_t(n)]);
}

void applyProfileToItem(TDVDItem& item, const TFormat& profile, int profileIndex, SourceKind kind) {
  applyProfileToNewItem(item, profile, profileIndex);
  // Must follow the copy above, since the estimate is made from the item's new values.
  item.EstimatedSizeText = estimatedSizeText(item, kind);
  item.StatusText = QStringLiteral("Ready");
  // A new profile writes another file than the last run did.
  item.WrittenFile.clear();
}

void applyProfileToItems(ItemList& items, const TFormat& profile, int profileIndex) {
  for (auto& item : items) applyProfileToItem(*item, profile, profileIndex, items.kind());
}

bool recordProfileChoice(const QString& pageCaption, int chosen, int currentDefault, int profileCount) {
  settings::setLastClick(pageCaption, chosen);
  // Choosing the current default again leaves the recent slots unshifted.
  if (chosen == currentDefault) return false;
  settings::setDefaultProfile(chosen);
  writeRecentSlots(shiftRecentSlots(readRecentSlots(profileCount), chosen));
  return true;
}

}  // namespace ferrowind
