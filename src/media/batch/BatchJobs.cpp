#include "media/batch/BatchJobs.h"

#include "jobs/JobFolder.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/transcode/TFFEncoder.h"

#include <QRandomGenerator>

namespace ferrowind {

std::vector<FarmJob> batchJobs(const ItemList& items, const BuildContext& context, int stallSeconds,
                               const RunSettings& settings) {
  const std::vector<FarmJob> whole = jobsOfBatch(items, context, stallSeconds);
  if (context.Merge) return whole;
  // Planned on copies: a run settles the rows it converts.
  ItemList planned;
  for (const auto& item : items) planned.add(std::make_unique<TDVDItem>(*item));
  TFFEncoder encoder;
  FfmpegEncoderLookup lookup;
  BatchRunner runner(planned, encoder, lookup);
  // One word for the parts of this job folder, so that two folders writing
  // into one output folder never share a part's name.
  const QString word = QString::number(QRandomGenerator::global()->generate64(), 36);
  const std::vector<std::optional<CutPlan>> cuts = runner.cutsApart(context, settings, word);

  std::vector<FarmJob> jobs;
  size_t next = 0;
  for (int row = 0; row < items.count() && next < whole.size(); ++row) {
    if (!items.at(row)->Checked) continue;
    const FarmJob& job = whole[next++];
    if (!cuts[size_t(row)]) {
      jobs.push_back(job);
      continue;
    }
    CutPlan cut = *cuts[size_t(row)];
    if (const std::optional<SourceStamp> stamp = sourceStampOf(items.at(row)->SourcePath)) {
      cut.sourceBytes = stamp->sizeBytes;
      cut.sourceModifiedNanos = stamp->modifiedNanos;
    }
    for (FarmJob& share : jobsOfCutTask(job, cut)) jobs.push_back(std::move(share));
  }
  return jobs;
}

}  // namespace ferrowind
