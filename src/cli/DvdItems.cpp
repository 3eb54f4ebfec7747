/*
 * Fills an item list from a DVD source by loading the plug-in, counting the titles and moving the
 * loaded items into the caller's list.
 */
#include "cli/DvdItems.h"

#include "common/ProgramLayout.h"
#include "media/dvdload/DvdTitleLoader.h"
#include "media/dvdload/VolumeLabel.h"
#include "media/dvd/DVDPlugIn.h"

namespace ferrowind::cli {

bool loadDvdItems(const QString& source, DvdLoadMode mode, const std::vector<TFormat>& profiles, int profileIndex,
                  ItemList& items, QString* error, double minimumSeconds) {
  const QString libraryFolder = pluginFolder();
  DVDPlugIn& plugIn = dvdPlugIn();
  if (!plugIn.load(libraryFolder)) {
    *error = QStringLiteral("the DVD plug-in library could not be loaded from %1").arg(libraryFolder);
    return false;
  }
  const int titleCount = plugIn.enumTitles(source);
  if (titleCount < 1) {
    *error = QStringLiteral("No DVD title(s) found. Maybe not a valid DVD.");
    return false;
  }
  DvdLoadSetup setup;
  setup.source = source;
  setup.mode = mode;
  setup.volumeLabel = dvdSourceVolumeLabel(source);
  setup.minimumSeconds = minimumSeconds;
  // An index out of range is no error; the setup then gets no profile. The pointer leads into the
  // caller's vector, which must stay unchanged while the titles load.
  if (profileIndex >= 0 && profileIndex < int(profiles.size())) {
    setup.profile = &profiles[size_t(profileIndex)];
    setup.profileIndex = profileIndex;
  }
  DvdLoadResult loaded = loadDvdTitles(describeTitles(plugIn, titleCount), setup, {});
  // Cleared after the checks above, so a false return leaves the caller's list as it was.
  items.clear();
  for (auto& item : loaded.items) items.add(std::move(item));
  return true;
}

}  // namespace ferrowind::cli
