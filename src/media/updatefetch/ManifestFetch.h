#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace ferrowind {

inline constexpr int kManifestTimeoutMs = 15000;

struct ManifestFetch {
  bool ok = false;
  QByteArray text;
  QString error;   // why not, for scripts
};

// Fetches the manifest over HTTPS and returns exactly its Content-Length
// bytes. No length, a body of another length, an address that is not HTTPS,
// a certificate error, a redirect to HTTP or no answer within the time-out
// fail. Window events keep running while it waits.
ManifestFetch fetchManifest(const QUrl& address, int timeoutMs = kManifestTimeoutMs);

}  // namespace ferrowind
