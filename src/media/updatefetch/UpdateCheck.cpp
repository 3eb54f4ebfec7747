#include "media/updatefetch/UpdateCheck.h"

#include "media/updatefetch/ManifestFetch.h"

namespace ferrowind {

UpdateCheck checkForUpdate(const QUrl& manifestAddress, double currentVersion, const QString& programFolder) {
  UpdateCheck check;
  const ManifestFetch fetch = fetchManifest(manifestAddress);
  if (!fetch.ok) {
    check.fetchError = fetch.error;
    check.decision.outcome = UpdateOutcome::NetworkFailure;
    return check;
  }
  check.decision = decideUpdate(fetch.text, currentVersion, programFolder);
  return check;
}

}  // namespace ferrowind
