/*
 * Prepares the request for an update file and reads the announced size from its answer, so that
 * the size can be compared with the bytes received.
 */
#include "media/updatefetch/HttpsRequest.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkReply>

namespace ferrowind {

QNetworkRequest updateRequest(const QUrl& address) {
  QNetworkRequest request(address);
  request.setHeader(QNetworkRequest::UserAgentHeader,
                    QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  // A compressed body would make Content-Length differ from the bytes read after unpacking.
  request.setRawHeader("Accept-Encoding", "identity");
  // Redirects are followed, but never from https to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  return request;
}

std::optional<qint64> announcedLength(const QNetworkReply& reply) {
  const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Without a status the value converts to 0 and is refused here too.
  if (status < 200 || status > 299) return std::nullopt;
  if (!reply.hasRawHeader("Content-Length")) return std::nullopt;
  bool ok = false;
  const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
  if (!ok || length < 0) return std::nullopt;
  return length;
}

}  // namespace ferrowind
