#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace ferrowind {
namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr qint64 kMaxMessageBytes = 8192;
}  // namespace

QString SingleInstance::defaultServerName() {
  // A full path keeps the socket private to the user; without a runtime
  // folder the user id keeps names of different users apart.
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime + QStringLiteral("/Quillbeck Halvorn");
  return QStringLiteral("Quillbeck Halvorn-%1").arg(getuid());
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::notifyRunningInstance(const QString& serverName, const QString& executablePath) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  socket.write(executablePath.toUtf8() + '\n');
  socket.waitForBytesWritten(kConnectTimeoutMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectTimeoutMs);
  return true;
}

bool SingleInstance::listen() {
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(m_serverName)) {
    // A socket left by a crashed instance blocks the name; nobody answered on
    // it (the caller checked), so it is safe to take over.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) return false;
  }
  connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
  return true;
}

void SingleInstance::readConnection() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessageBytes) socket->abort();
        return;
      }
      const QString path = QString::fromUtf8(socket->readLine(kMaxMessageBytes)).trimmed();
      socket->disconnectFromServer();
      emit activationRequested(path);
    });
  }
}

}  // namespace ferrowind
