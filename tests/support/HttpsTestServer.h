#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QStringList>

class QSslSocket;

// An HTTPS server inside the test process on 127.0.0.1, with a certificate
// made at test time by the openssl tool. Nothing leaves the machine.
namespace testhttps {

struct TestCertificate {
  QSslCertificate certificate;
  QSslKey key;
  bool ok = false;
};

// A self-signed certificate for 127.0.0.1, its files written into `folder`.
TestCertificate makeCertificate(const QString& folder, const QString& name);

// Adds the certificate to this process's default SSL configuration as a
// trusted authority (once per certificate).
void trustCertificate(const QSslCertificate& certificate);

// What one path answers.
struct Route {
  QByteArray body;
  int status = 200;
  bool sendLength = true;        // send a Content-Length header
  qint64 announcedLength = -1;   // -1: the body's size
  QByteArray location;           // a Location header (redirects)
  qint64 holdAfter = -1;         // send only this many body bytes until released
};

class HttpsTestServer : public QObject {
 public:
  explicit HttpsTestServer(const TestCertificate& certificate);
  ~HttpsTestServer() override;

  bool listen();
  quint16 port() const { return m_server.serverPort(); }
  // "https://127.0.0.1:<port><path>"
  QString url(const QString& path) const;

  void setRoute(const QString& path, Route route);
  // Sends the rest of every held body and closes those connections.
  void releaseHeld();

  QStringList requestedPaths;
  QList<QByteArray> userAgents;

 private:
  struct Held {
    QPointer<QSslSocket> socket;
    QByteArray rest;
  };
  void serve(QSslSocket* socket);
  void answer(QSslSocket* socket, const QByteArray& request);

  QSslServer m_server;
  QHash<QString, Route> m_routes;
  QList<Held> m_held;
};

}  // namespace testhttps
