#pragma once

#include "update/UpdateDecision.h"

#include <QString>
#include <QUrl>

namespace ferrowind {

struct UpdateCheck {
  UpdateDecision decision;
  QString fetchError;   // set when the manifest could not be had
};

// Fetches the manifest and decides what it asks for against the running
// version; downloads go under `programFolder`.
UpdateCheck checkForUpdate(const QUrl& manifestAddress, double currentVersion, const QString& programFolder);

}  // namespace ferrowind
