/*
 * Brings rows restored from a journal up to date by probing their files again and copying over
 * part of the result. Each file row that still probes gets a new probe record, stored-picture
 * facts and thumbnail, while the wider source facts are replaced just for changed sources. The
 * fresh item is thrown away after the copying.
 */
#include "media/addvideo/RecordedItems.h"

#include "media/addvideo/FileItemProbe.h"

#include <algorithm>

namespace ferrowind {
namespace {

// What a probe says of the source itself, as opposed to what the user chose.
void takeSourceFacts(TDVDItem& row, const TDVDItem& probed) {
  // Must be read before the duration is overwritten below, as it compares the trim with the old
  // length.
  const bool wholeSpan = row.TrimStart == 0 && row.TrimEnd == row.DurationMicros;
  row.TitleInfo = probed.TitleInfo;
  row.DurationMicros = probed.DurationMicros;
  row.DurationText = probed.DurationText;
  row.FileSizeText = probed.FileSizeText;
  row.SourceWidth = probed.SourceWidth;
  row.SourceHeight = probed.SourceHeight;
  row.SourceBitrate = probed.SourceBitrate;
  row.SourceVideoCodec = probed.SourceVideoCodec;
  row.SourceAudioCodec = probed.SourceAudioCodec;
  row.SourceFrameRate = probed.SourceFrameRate;
  row.SourceSampleRate = probed.SourceSampleRate;
  row.SourceAudioBitrate = probed.SourceAudioBitrate;
  row.SourceChannels = probed.SourceChannels;
  row.SourceAspectText = probed.SourceAspectText;
  if (wholeSpan) row.TrimEnd = probed.DurationMicros;
  // A shorter file pulls the span in: a trim of 20 to 90 s on a file now 60 s long becomes 20 to
  // 60 s. The end is settled first because the start is limited by it.
  row.TrimEnd = std::min(row.TrimEnd, probed.DurationMicros);
  row.TrimStart = std::min(row.TrimStart, row.TrimEnd);
}

}  // namespace

void probeRecordedItems(std::vector<std::unique_ptr<TDVDItem>>& items, const QStringList& changedSources) {
  for (const std::unique_ptr<TDVDItem>& row : items) {
    if (row->TitleNumber > 0) continue;  // a title is opened when its task starts
    // No profile and no name count are needed, since the settings and output name of this
    // temporary item are not copied.
    const FileProbeResult probe = probeFileItem(row->SourcePath, nullptr, 0, 0, Thumbnail::Make);
    if (!probe.item) continue;
    if (changedSources.contains(row->SourcePath)) takeSourceFacts(*row, *probe.item);
    row->SourceProbe = probe.item->SourceProbe;
    row->SourcePicture = probe.item->SourcePicture;
    row->Thumbnail = probe.item->Thumbnail;
  }
}

}  // namespace ferrowind
