/*
 * Hands URLs, files and folders to the desktop through Qt, and asks the file manager over D-Bus to
 * select a file. Callers get the services from one accessor, which prefers the override while one
 * is set.
 */
#include "controls/DesktopServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

namespace ferrowind {

bool SystemDesktopServices::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool SystemDesktopServices::openFile(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool SystemDesktopServices::showFileInFolder(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(absolute).toString()} << QString();
    // Blocks the caller for up to 3000 ms; an error reply or a timeout falls through to opening
    // the containing folder.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage) return true;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(absolute).absolutePath()));
}

namespace {
// Not owned, so the object must stay alive until it is replaced or cleared with nullptr.
DesktopServices* g_override = nullptr;
}

DesktopServices& desktopServices() {
  static SystemDesktopServices system;
  return g_override ? *g_override : system;
}

void setDesktopServices(DesktopServices* services) { g_override = services; }

}  // namespace ferrowind
