/*
 * Runs an HTTPS server on the loopback address that answers from a table of routes and records
 * requested paths and user agents. A test makes a certificate, adds it to the process's default
 * trust, builds the server with it, sets routes and calls listen(). Connections are handled
 * through Qt signals, so an event loop must run: serve() collects a request up to the end of its
 * headers, then answer() replies and closes, or keeps part of the body until releaseHeld().
 */
#include "HttpsTestServer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>

#include <memory>

namespace testhttps {

TestCertificate makeCertificate(const QString& folder, const QString& name) {
  TestCertificate made;
  const QString keyPath = folder + "/" + name + ".key";
  const QString certificatePath = folder + "/" + name + ".pem";
  QProcess openssl;
  // -nodes leaves the key unencrypted, so it loads below without a passphrase. The subjectAltName
  // is needed because clients check an IP address against it, and the curve key is why QSsl::Ec is
  // used when reading.
  openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                            "-keyout", keyPath, "-out", certificatePath, "-days", "2", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  // waitForFinished is also false when openssl cannot be started, so a missing tool returns with
  // ok still false.
  if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
    return made;
  }
  QFile certificateFile(certificatePath);
  QFile keyFile(keyPath);
  if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) return made;
  made.certificate = QSslCertificate(certificateFile.readAll(), QSsl::Pem);
  made.key = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
  made.ok = !made.certificate.isNull() && !made.key.isNull();
  return made;
}

void trustCertificate(const QSslCertificate& certificate) {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  if (configuration.caCertificates().contains(certificate)) return;
  configuration.addCaCertificate(certificate);
  // The configuration is a value: changing the copy has no effect until it is set back, and
  // objects that already hold a copy keep the old one.
  QSslConfiguration::setDefaultConfiguration(configuration);
}

HttpsTestServer::HttpsTestServer(const TestCertificate& certificate) {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(certificate.certificate);
  configuration.setPrivateKey(certificate.key);
  // This only stops the server from asking clients for a certificate; clients still verify the
  // server's.
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  m_server.setSslConfiguration(configuration);
  connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) serve(static_cast<QSslSocket*>(socket));
  });
}

HttpsTestServer::~HttpsTestServer() {
  for (const Held& held : m_held) {
    if (held.socket) held.socket->abort();
  }
}

// Port 0 lets the system pick a free port, so port() and url() are meaningful only after this
// succeeds.
bool HttpsTestServer::listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

QString HttpsTestServer::url(const QString& path) const {
  return QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(path);
}

void HttpsTestServer::setRoute(const QString& path, Route route) { m_routes.insert(path, std::move(route)); }

void HttpsTestServer::serve(QSslSocket* socket) {
  socket->setParent(this);
  // The request read so far lives as long as the connection that reads it,
  // whichever of the socket and the server goes first.
  auto buffer = std::make_shared<QByteArray>();
  connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
    buffer->append(socket->readAll());
    // A request may arrive in pieces, and more data may follow it; the property limits each
    // connection to one answer.
    if (buffer->contains("\r\n\r\n") && !socket->property("answered").toBool()) {
      socket->setProperty("answered", true);
      answer(socket, *buffer);
    }
  });
}

void HttpsTestServer::answer(QSslSocket* socket, const QByteArray& request) {
  const QList<QByteArray> lines = request.split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  // "GET /a HTTP/1.1" gives "/a". A query string stays in the path, so a route must include it to
  // match.
  const QString path = QString::fromLatin1(first.value(1));
  requestedPaths << path;
  for (const QByteArray& line : lines) {
    if (line.toLower().startsWith("user-agent:")) userAgents << line.mid(11).trimmed();
  }
  const Route route = m_routes.value(path, Route{.body = "not here", .status = 404});
  QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + (route.status < 400 ? " OK" : " Not Found") +
                    "\r\nConnection: close\r\n";
  if (route.sendLength) {
    // An announced length of 200 for a 100-byte body looks to the client like a transfer that
    // broke off.
    head += "Content-Length: " +
            QByteArray::number(route.announcedLength >= 0 ? route.announcedLength : route.body.size()) + "\r\n";
  }
  if (!route.location.isEmpty()) head += "Location: " + route.location + "\r\n";
  head += "\r\n";
  // With a 100-byte body and holdAfter 40, 40 bytes go out now and 60 wait. 0 sends the headers
  // alone; a value at or above the body's size holds nothing back.
  if (route.holdAfter >= 0 && route.holdAfter < route.body.size()) {
    socket->write(head + route.body.left(route.holdAfter));
    m_held.append({socket, route.body.mid(route.holdAfter)});
    return;
  }
  socket->write(head + route.body);
  socket->disconnectFromHost();
}

void HttpsTestServer::releaseHeld() {
  for (const Held& held : m_held) {
    // The pointer is null once a client has gone and its socket was deleted.
    if (!held.socket) continue;
    held.socket->write(held.rest);
    held.socket->disconnectFromHost();
  }
  m_held.clear();
}

}  // namespace testhttps
