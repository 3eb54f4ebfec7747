#include "jobs/JobFile.h"

#include "common/ProgramVersion.h"
#include "conversion/BuildContextJson.h"
#include "conversion/ItemJsonIo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace ferrowind {
namespace {

constexpr int kFormat = 1;

bool fail(QString* error, const QString& message) {
  *error = message;
  return false;
}

}  // namespace

QJsonObject jobToJson(const FarmJob& job) {
  QJsonArray items;
  for (const QJsonObject& item : job.items) items.append(item);
  return QJsonObject{{"FerrowindJob", kFormat},
                     {"Name", job.name},
                     {"ProgramVersion", job.programVersion},
                     {"StallLimit", job.stallSeconds},
                     {"Context", contextToJson(job.context)},
                     {"Items", items}};
}

bool jobFromJson(const QJsonObject& json, FarmJob* job, QString* error) {
  if (json.value("FerrowindJob").toInt() != kFormat) return fail(error, QStringLiteral("not a job file (no \"FerrowindJob\": 1)"));
  FarmJob result;
  result.name = json.value("Name").toString();
  result.programVersion = json.value("ProgramVersion").toString();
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
    if (!items[i].isObject() || !itemFromJson(items[i].toObject(), &item, &itemError)) {
      return fail(error, QStringLiteral("item %1: %2").arg(i + 1).arg(itemError.isEmpty() ? QStringLiteral("not an object") : itemError));
    }
    if (!item.SourcePath.startsWith(QLatin1Char('/'))) {
      return fail(error, QStringLiteral("item %1: its SourcePath is not an absolute path").arg(i + 1));
    }
    result.items.push_back(items[i].toObject());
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
  if (!jobFromJson(document.object(), job, error)) {
    *error = path + QStringLiteral(": ") + *error;
    return false;
  }
  return true;
}

QString versionRefusal(const FarmJob& job) {
  if (job.programVersion == QLatin1String(kProgramVersion)) return QString();
  return QStringLiteral("job %1 was written by version %2 and this host runs %3; every host needs the version "
                        "that wrote the jobs")
      .arg(job.name, job.programVersion, QLatin1String(kProgramVersion));
}

}  // namespace ferrowind
