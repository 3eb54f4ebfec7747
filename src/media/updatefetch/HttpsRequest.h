#pragma once

#include <QNetworkRequest>
#include <QUrl>

#include <optional>

class QNetworkReply;

namespace ferrowind {

// A GET request for the update server: the executable's file name as the
// agent, no compression (the body must match its Content-Length byte for
// byte), and redirects followed only to HTTPS.
QNetworkRequest updateRequest(const QUrl& address);

// The reply's Content-Length when the server answered with a success status
// and the header; nothing otherwise.
std::optional<qint64> announcedLength(const QNetworkReply& reply);

}  // namespace ferrowind
