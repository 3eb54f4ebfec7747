/*
 * Turns the text of a fetched manifest into one outcome with the data that belongs to it, and
 * turns that result into JSON. decideUpdate parses the text once, then tests in a fixed order:
 * version, download marker, link, file list; the first test that settles the matter returns.
 * Targets are handed over only when each listed file passes, so a caller gets the complete list or
 * an empty one. decisionReport works from the finished decision and adds just the fields that fit
 * its outcome.
 */
#include "update/UpdateDecision.h"

#include <QJsonArray>

namespace ferrowind {
namespace {

bool isWebPage(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

}  // namespace

UpdateDecision decideUpdate(const QByteArray& manifestText, double currentVersion, const QString& programFolder) {
  UpdateDecision decision;
  const UpdateManifest manifest = parseManifest(manifestText);
  decision.latestVersion = manifest.version;
  // Equal versions stop here too: with 6.2 running, a manifest of 6.2 or 6.1 gives NoUpdate and
  // 6.3 goes on.
  if (!(manifest.version > currentVersion)) {
    decision.outcome = UpdateOutcome::NoUpdate;
    return decision;
  }
  if (!manifest.hasDownload) {
    decision.outcome = UpdateOutcome::NothingToShow;
    return decision;
  }
  decision.message = manifest.message;
  // A link wins over the file list: once it is present the files are not looked at, not even when
  // the list is broken.
  if (manifest.hasLink) {
    decision.link = QUrl(manifest.link.trimmed(), QUrl::StrictMode);
    decision.outcome = isWebPage(decision.link) ? UpdateOutcome::OpenLink : UpdateOutcome::ServerUnavailable;
    return decision;
  }
  // Preset for the early returns below; it is replaced only by NotHttps or by a loop that runs to
  // its end.
  decision.outcome = UpdateOutcome::ServerUnavailable;
  if (manifest.listBroken) return decision;
  for (const ManifestFile& file : manifest.files) {
    const TargetCheck check = downloadTarget(file, programFolder);
    if (check.problem == TargetProblem::NotHttps) {
      decision.outcome = UpdateOutcome::NetworkFailure;
      // Drops the targets gathered from earlier entries, so a bad third address leaves no partial
      // list of two.
      decision.downloads.clear();
      return decision;
    }
    if (check.problem != TargetProblem::None) {
      decision.downloads.clear();
      return decision;
    }
    decision.downloads.push_back(check.target);
  }
  decision.outcome = UpdateOutcome::Download;
  return decision;
}

QString outcomeName(UpdateOutcome outcome) {
  switch (outcome) {
    case UpdateOutcome::NetworkFailure: return QStringLiteral("network-failure");
    case UpdateOutcome::ServerUnavailable: return QStringLiteral("server-unavailable");
    case UpdateOutcome::NoUpdate: return QStringLiteral("no-update");
    case UpdateOutcome::NothingToShow: return QStringLiteral("nothing-to-show");
    case UpdateOutcome::OpenLink: return QStringLiteral("link");
    case UpdateOutcome::Download: return QStringLiteral("download");
  }
  // Reached only by a value outside the enumerators. The switch has no default case, which lets
  // compilers warn when a new outcome has no name yet.
  return QString();
}

QJsonObject decisionReport(const UpdateDecision& decision, const QString& address, const QString& currentVersion,
                           bool manifestRead) {
  QJsonObject report{{"status", outcomeName(decision.outcome)}, {"address", address}, {"current", currentVersion}};
  // Without a manifest latestVersion still holds its default of 1, which a script would take for a
  // published version.
  if (manifestRead) report.insert("latest", decision.latestVersion);
  if (decision.outcome == UpdateOutcome::OpenLink || decision.outcome == UpdateOutcome::Download) {
    report.insert("message", decision.message);
  }
  if (decision.outcome == UpdateOutcome::OpenLink) report.insert("link", decision.link.toString());
  if (decision.outcome == UpdateOutcome::Download) {
    QJsonArray files;
    for (const DownloadTarget& target : decision.downloads) {
      files.append(QJsonObject{{"address", target.address.toString()}, {"path", target.path}});
    }
    report.insert("files", files);
  }
  return report;
}

}  // namespace ferrowind
