#pragma once

#include "update/UpdateTargets.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <vector>

namespace ferrowind {

enum class UpdateOutcome {
  NetworkFailure,     // the manifest could not be had, or a download is not HTTPS
  ServerUnavailable,  // the manifest cannot be interpreted safely
  NoUpdate,           // not newer than the running version
  NothingToShow,      // newer, but without "<download>"
  OpenLink,           // show the message, then open the page
  Download,           // show the message, then download the files
};

struct UpdateDecision {
  UpdateOutcome outcome = UpdateOutcome::NetworkFailure;
  double latestVersion = 1;
  QString message;
  QUrl link;
  std::vector<DownloadTarget> downloads;
};

// What a fetched manifest asks for, with every download checked before
// anything is shown or written: an address that is not HTTPS counts as a
// network failure, a place outside the program folder, a broken file list or
// a link that is not a web page as an unavailable server.
UpdateDecision decideUpdate(const QByteArray& manifestText, double currentVersion, const QString& programFolder);

// "network-failure", "no-update" ... for scripts.
QString outcomeName(UpdateOutcome outcome);

// The decision for scripts: status, address, current and (when the manifest
// was read) latest version, the message, link and files it offers.
QJsonObject decisionReport(const UpdateDecision& decision, const QString& address, const QString& currentVersion,
                           bool manifestRead);

}  // namespace ferrowind
