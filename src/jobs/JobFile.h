#pragma once

#include "conversion/BuildContext.h"
#include "conversion/BuildContextJson.h"
#include "conversion/SegmentShare.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace ferrowind {

// One job of a job folder: everything a host needs to make one output, with
// absolute paths that are the same on every host (a shared folder). The items
// are kept in their JSON form, the one a host reads them back from.
struct FarmJob {
  QString name;                    // the file name without ".json", unique in its folder
  QString programVersion;          // the version that wrote it; another version refuses it
  std::vector<QJsonObject> items;  // one, or the merged items in their order
  BuildContext context;            // output folder, norm, merge, VBR, audio encoder
  int stallSeconds = 60;           // as convert's --stall-limit
  // A share of a cut task (a piece, its sound, or the join); none: the job
  // makes its output whole.
  std::optional<SegmentShare> share;
  // A join's: the jobs whose parts it joins, the pieces in order, then the sound.
  QStringList needs;
};

bool isJoinJob(const FarmJob& job);

QJsonObject jobToJson(const FarmJob& job);
// Null fields are refused with a message naming them; the items are checked
// by reading each back, so a job that a host could not run is told at once.
bool jobFromJson(const QJsonObject& json, FarmJob* job, QString* error);
bool readJobFile(const QString& path, FarmJob* job, QString* error);

// Why this program may not run the job ("recorded by ferrowind 6.0; this host
// runs 6.1"); empty when it may.
QString versionRefusal(const FarmJob& job);

}  // namespace ferrowind
