/*
 * Turns a FarmJob into JSON and back, trusting little of what it reads. jobToJson writes the job
 * and hands a share to shareToJson; readJobFile parses a file and passes it to jobFromJson, which
 * hands a share to shareFromJson. Both readers fill a local result and move it to the caller's
 * object after the last check, so a refused file leaves the caller's job as it was. The first
 * failed check ends the reading, and its message travels up through `error`, which must point to a
 * string.
 */
#include "jobs/JobFile.h"

#include "common/ProgramVersion.h"
#include "conversion/BuildContextJson.h"
#include "conversion/ItemJsonIo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace ferrowind {
namespace {

// Written as "FerrowindJob" and compared for equality: a file with another number, or with none
// (read as 0), is refused.
constexpr int kFormat = 1;

// Returning false here lets each check report and leave in one statement.
bool fail(QString* error, const QString& message) {
  *error = message;
  return false;
}

// The position of a word is the number of its SegmentShare::Kind: shareToJson indexes by the kind
// and shareFromJson casts the index back. The order must therefore follow the enum, and the loop
// bound of 3 in shareFromJson must follow the list.
const char* const kShareKinds[] = {"piece", "sound", "join"};

// A name that stays inside its folder: no separator, no "." or "..".
bool plainFileName(const QString& name) {
  // Only the whole names "." and ".." are refused, so "a..b" passes.
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
         name != QLatin1String("..");
}

// The common fields come first, then those of the kind. `needs` is written for a join alone.
QJsonObject shareToJson(const SegmentShare& share, const QStringList& needs) {
  QJsonArray segments;
  for (const SegmentState& segment : share.segments) segments.append(segmentStateJson(segment));
  // Size and time go out as decimal text, because a JSON number held as a double is exact only up
  // to 2^53 and 64-bit counts can exceed that.
  QJsonObject json{{"Kind", QLatin1String(kShareKinds[int(share.kind)])},
                   {"Segments", segments},
                   {"WithSound", share.withSound},
                   {"SourceSize", QString::number(share.sourceBytes)},
                   {"SourceModified", QString::number(share.sourceModifiedNanos)}};
  switch (share.kind) {
    case SegmentShare::Kind::Piece:
      json.insert("Piece", share.piece);
      json.insert("Part", share.partName);
      break;
    case SegmentShare::Kind::Sound:
      json.insert("Part", share.partName);
      break;
    case SegmentShare::Kind::Join:
      json.insert("Sound", writtenPartJson(share.sound));
      json.insert("Needs", QJsonArray::fromStringList(needs));
      break;
  }
  return json;
}

// `share` is set on success only, but `needs` is appended to in place and then counted, so it must
// come in empty.
bool shareFromJson(const QJsonObject& json, SegmentShare* share, QStringList* needs, QString* error) {
  const QString kind = json.value("Kind").toString();
  int kindIndex = -1;
  for (int k = 0; k < 3; ++k)
    if (kind == QLatin1String(kShareKinds[k])) kindIndex = k;
  if (kindIndex < 0) return fail(error, QStringLiteral("Share: Kind is none of piece, sound, join"));
  SegmentShare result;
  result.kind = SegmentShare::Kind(kindIndex);
  // A missing WithSound reads as true, a missing SourceSize as -1 and a missing SourceModified as
  // 0; none of these is refused here.
  result.withSound = json.value("WithSound").toBool(true);
  result.sourceBytes = json.value("SourceSize").toString(QStringLiteral("-1")).toLongLong();
  result.sourceModifiedNanos = json.value("SourceModified").toString().toLongLong();
  for (const QJsonValue& value : json.value("Segments").toArray()) {
    result.segments.push_back(segmentStateFromJson(value.toObject()));
    const SegmentState& segment = result.segments.back();
    // Start and lead may be 0, but pictures and duration may not. The segment is already in the
    // list, so size() is its number counted from 1.
    if (segment.pictureCount < 1 || segment.durationMicros <= 0 || segment.startMicros < 0 || segment.leadMicros < 0) {
      return fail(error, QStringLiteral("Share: segment %1 has no pictures or no length").arg(result.segments.size()));
    }
  }
  if (result.segments.empty()) return fail(error, QStringLiteral("Share: no Segments"));
  switch (result.kind) {
    case SegmentShare::Kind::Piece:
      // The index counts from 0: with 3 segments, 0 to 2 pass. A missing Piece becomes -1 and
      // fails the same test.
      result.piece = json.value("Piece").toInt(-1);
      if (result.piece < 0 || result.piece >= int(result.segments.size())) {
        return fail(error, QStringLiteral("Share: Piece is none of the %1 segments").arg(result.segments.size()));
      }
      // A piece names its part just as a sound share does, so it runs through the same check.
      [[fallthrough]];
    case SegmentShare::Kind::Sound:
      result.partName = json.value("Part").toString();
      if (!plainFileName(result.partName)) return fail(error, QStringLiteral("Share: Part is no file name"));
      // The test of the kind is needed because pieces arrive here too, and a piece of a task
      // without sound is valid.
      if (result.kind == SegmentShare::Kind::Sound && !result.withSound) {
        return fail(error, QStringLiteral("Share: a sound share of a task without sound"));
      }
      break;
    case SegmentShare::Kind::Join:
      result.sound = writtenPartFromJson(json.value("Sound").toObject());
      for (const QJsonValue& value : json.value("Needs").toArray()) *needs << value.toString();
      // One job for each segment, plus one for the sound: 3 segments with sound need 4 names,
      // without sound 3.
      if (needs->size() != qsizetype(result.segments.size()) + (result.withSound ? 1 : 0)) {
        return fail(error, QStringLiteral("Share: Needs lists %1 jobs for %2 segments%3")
                               .arg(needs->size())
                               .arg(result.segments.size())
                               .arg(result.withSound ? QStringLiteral(" and the sound") : QString()));
      }
      for (const QString& need : *needs)
        if (!plainFileName(need)) return fail(error, QStringLiteral("Share: Needs holds no job name"));
      // Only a join has its segments' part names checked; jobsOfCutTask fills them in for the
      // join's copy of the segments.
      for (const SegmentState& segment : result.segments)
        if (!plainFileName(segment.part.fileName)) return fail(error, QStringLiteral("Share: a segment names no part"));
      if (result.withSound && !plainFileName(result.sound.fileName)) {
        return fail(error, QStringLiteral("Share: the sound names no part"));
      }
      break;
  }
  *share = std::move(result);
  return true;
}

}  // namespace

// A job without a share makes its output whole, so it is no join.
bool isJoinJob(const FarmJob& job) { return job.share && job.share->kind == SegmentShare::Kind::Join; }

QJsonObject jobToJson(const FarmJob& job) {
  QJsonArray items;
  for (const QJsonObject& item : job.items) items.append(item);
  QJsonObject json{{"FerrowindJob", kFormat},
                   {"Name", job.name},
                   {"ProgramVersion", job.programVersion},
                   {"StallLimit", job.stallSeconds},
                   {"Context", contextToJson(job.context)},
                   {"Items", items}};
  // The key is left out for a whole job, and jobFromJson takes its absence to mean just that.
  // `needs` reaches the file only through a share.
  if (job.share) json.insert("Share", shareToJson(*job.share, job.needs));
  return json;
}

bool jobFromJson(const QJsonObject& json, FarmJob* job, QString* error) {
  if (json.value("FerrowindJob").toInt() != kFormat) return fail(error, QStringLiteral("not a job file (no \"FerrowindJob\": 1)"));
  FarmJob result;
  result.name = json.value("Name").toString();
  result.programVersion = json.value("ProgramVersion").toString();
  // Missing, fractional or textual values all become 0 here and fail the range check below; the
  // default of 60 in FarmJob does not step in.
  result.stallSeconds = json.value("StallLimit").toInt(0);
  if (result.name.isEmpty()) return fail(error, QStringLiteral("the job has no Name"));
  if (result.programVersion.isEmpty()) return fail(error, QStringLiteral("the job has no ProgramVersion"));
  if (result.stallSeconds < 1) return fail(error, QStringLiteral("StallLimit: expected a whole number of seconds from 1"));
  if (!json.value("Context").isObject()) return fail(error, QStringLiteral("the job has no Context"));
  if (!contextFromJson(json.value("Context").toObject(), &result.context, error)) return false;
  if (result.context.OutputFolder.isEmpty() || !result.context.OutputFolder.startsWith(QLatin1Char('/'))) {
    return fail(error, QStringLiteral("the job's output folder (EDIT1) is not an absolute path"));
  }
  const QJsonArray items = json.value("Items").toArray();
  if (items.isEmpty()) return fail(error, QStringLiteral("the job has no Items"));
  for (qsizetype i = 0; i < items.size(); ++i) {
    TDVDItem item;
    QString itemError;
    // itemFromJson is not called for a value that is no object, so itemError stays empty and the
    // message falls back to "not an object".
    if (!items[i].isObject() || !itemFromJson(items[i].toObject(), &item, &itemError)) {
      return fail(error, QStringLiteral("item %1: %2").arg(i + 1).arg(itemError.isEmpty() ? QStringLiteral("not an object") : itemError));
    }
    if (!item.SourcePath.startsWith(QLatin1Char('/'))) {
      return fail(error, QStringLiteral("item %1: its SourcePath is not an absolute path").arg(i + 1));
    }
    // The parsed item served the checks alone; the JSON object is what the job keeps.
    result.items.push_back(items[i].toObject());
  }
  if (json.contains("Share")) {
    // Checked before the share is read, so a merged job with a share is refused whatever the share
    // holds.
    if (result.items.size() != 1) return fail(error, QStringLiteral("a share of a cut task holds one item"));
    SegmentShare share;
    // result.needs is still empty here, as shareFromJson requires.
    if (!shareFromJson(json.value("Share").toObject(), &share, &result.needs, error)) return false;
    result.share = std::move(share);
  }
  *job = std::move(result);
  return true;
}

bool readJobFile(const QString& path, FarmJob* job, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return fail(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
  if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
    return fail(error, QStringLiteral("%1: not a JSON object (%2)").arg(path, parseError.errorString()));
  }
  // The path is put before the message, since jobFromJson does not know which file it reads.
  if (!jobFromJson(document.object(), job, error)) {
    *error = path + QStringLiteral(": ") + *error;
    return false;
  }
  return true;
}

// Versions are compared as exact text, with no idea of older or compatible ones. jobFromJson does
// not compare them, so a job of another version still loads and the caller has to ask here.
QString versionRefusal(const FarmJob& job) {
  if (job.programVersion == QLatin1String(kProgramVersion)) return QString();
  return QStringLiteral("job %1 was written by version %2 and this host runs %3; every host needs the version "
                        "that wrote the jobs")
      .arg(job.name, job.programVersion, QLatin1String(kProgramVersion));
}

}  // namespace ferrowind
