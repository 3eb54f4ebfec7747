#include "media/updatefetch/ManifestFetch.h"

#include "update/UpdateTargets.h"
#include "media/updatefetch/HttpsRequest.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace ferrowind {

ManifestFetch fetchManifest(const QUrl& address, int timeoutMs) {
  ManifestFetch fetch;
  if (!isHttpsAddress(address)) {
    fetch.error = QStringLiteral("not an https address: %1").arg(address.toString());
    return fetch;
  }
  QNetworkAccessManager manager;
  std::unique_ptr<QNetworkReply> reply(manager.get(updateRequest(address)));
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  deadline.start(timeoutMs);
  if (!reply->isFinished()) loop.exec();
  if (!reply->isFinished()) {
    reply->abort();
    fetch.error = QStringLiteral("no answer within %1 ms").arg(timeoutMs);
    return fetch;
  }
  if (reply->error() != QNetworkReply::NoError) {
    fetch.error = reply->errorString();
    return fetch;
  }
  const std::optional<qint64> length = announcedLength(*reply);
  if (!length) {
    fetch.error = QStringLiteral("no Content-Length");
    return fetch;
  }
  const QByteArray body = reply->readAll();
  if (body.size() != *length) {
    fetch.error = QStringLiteral("body of %1 bytes, Content-Length %2").arg(body.size()).arg(*length);
    return fetch;
  }
  fetch.ok = true;
  fetch.text = body;
  return fetch;
}

}  // namespace ferrowind
