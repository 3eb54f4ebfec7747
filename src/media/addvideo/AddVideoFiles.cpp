/*
 * Probes paths one by one and appends an item for each that succeeds, noting the others with a
 * reason.
 */
#include "media/addvideo/AddVideoFiles.h"

namespace ferrowind {

AddFilesResult addVideoFiles(ItemList& items, const QStringList& paths,
                             const std::vector<TFormat>& catalogue, int profileIndex,
                             const std::function<void()>& pumpEvents, Thumbnail thumbnail) {
  AddFilesResult result;
  const bool haveProfile = profileIndex >= 0 && profileIndex < int(catalogue.size());
  // Points into the catalogue, which pumpEvents must therefore leave unchanged during the batch.
  const TFormat* profile = haveProfile ? &catalogue[size_t(profileIndex)] : nullptr;
  for (const QString& path : paths) {
    if (pumpEvents) pumpEvents();
    // The list grows as the loop runs, so a path given twice is skipped the second time.
    if (items.containsSource(path)) {
      result.skipped.push_back({path, FileSkip::Duplicate, QString()});
      continue;
    }
    FileProbeResult probe = probeFileItem(path, profile, profileIndex, items.count(), thumbnail);
    if (!probe.item) {
      result.skipped.push_back({path, probe.skipped, probe.detail});
      continue;
    }
    items.add(std::move(probe.item));
    ++result.added;
    if (pumpEvents) pumpEvents();
  }
  return result;
}

}  // namespace ferrowind
