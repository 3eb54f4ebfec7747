#pragma once

#include "sources/TDVDItem.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace ferrowind {

// Rows read back from a batch's journal, as this machine sees their sources
// now: each file probed again (so that the transcoder knows how it stores
// its picture, may trust the probe while the file is unchanged, and the row
// has its thumbnail). The recorded settings stay; a source in
// `changedSources` takes the probe's facts, and a span that covered the whole
// old file covers the whole new one. A file that no longer probes keeps its
// record: the run reports it as it reports any source gone since Add video.
void probeRecordedItems(std::vector<std::unique_ptr<TDVDItem>>& items, const QStringList& changedSources);

}  // namespace ferrowind
