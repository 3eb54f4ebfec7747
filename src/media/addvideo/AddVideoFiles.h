#pragma once

#include "profiles/TFormat.h"
#include "media/addvideo/FileItemProbe.h"
#include "sources/ItemList.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace ferrowind {

struct SkippedFile {
  QString path;
  FileSkip reason = FileSkip::None;
  QString detail;
};

struct AddFilesResult {
  int added = 0;
  std::vector<SkippedFile> skipped;
};

// Appends an item for each path, in the given order, with the profile at
// `profileIndex` of the catalogue (none when outside it). Files already in the
// list (exact path text) and files that cannot be probed or are still pictures
// are skipped. `pumpEvents` runs before each file and after each new item so
// that a window stays responsive through a long batch.
AddFilesResult addVideoFiles(ItemList& items, const QStringList& paths,
                             const std::vector<TFormat>& catalogue, int profileIndex,
                             const std::function<void()>& pumpEvents = {},
                             Thumbnail thumbnail = Thumbnail::Make);

}  // namespace ferrowind
