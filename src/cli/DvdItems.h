#pragma once

#include "dvdtitles/DvdTitleItem.h"
#include "profiles/TFormat.h"
#include "sources/ItemList.h"

#include <QString>
#include <vector>

namespace ferrowind::cli {

// Loads the titles of a DVD source into `items` as the DVD button does (the
// plug-in from Data/, the volume label, the mode's titles, each probed with
// the chapter retry), without thumbnails. False with a reason when the
// plug-in does not load or the source holds no titles. Titles shorter than
// `minimumSeconds` are left out in "All Movies" mode.
bool loadDvdItems(const QString& source, DvdLoadMode mode, const std::vector<TFormat>& profiles, int profileIndex,
                  ItemList& items, QString* error, double minimumSeconds = 0);

}  // namespace ferrowind::cli
