// The desktop's own services as the completion menu and the open-folder
// button reach them: the file manager is asked over the session bus to show
// the file. The bus is a private one with a stand-in file manager on it.
#include "controls/DesktopServices.h"
#include "support/TestApp.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// Answers org.freedesktop.FileManager1 calls and records them, from a thread
// of its own: the caller blocks on the reply.
class FakeFileManager : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    {
      QMutexLocker lock(&m_mutex);
      m_calls << message.interface() + "." + message.member();
      if (message.member() == "ShowItems" && !message.arguments().isEmpty()) {
        m_uris = message.arguments().at(0).toStringList();
      }
    }
    return connection.send(message.createReply());
  }
  QStringList calls() const {
    QMutexLocker lock(&m_mutex);
    return m_calls;
  }
  QStringList uris() const {
    QMutexLocker lock(&m_mutex);
    return m_uris;
  }

 private:
  mutable QMutex m_mutex;
  QStringList m_calls;
  QStringList m_uris;
};

TEST(SystemDesktop, ShowsTheFileSelectedThroughTheFileManagerOnTheSessionBus) {
  testapp::application();
  const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
  ASSERT_FALSE(daemon.isEmpty()) << "dbus-daemon is needed (scripts/install-deps.sh)";
  QProcess bus;
  bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
  ASSERT_TRUE(bus.waitForStarted(5000));
  ASSERT_TRUE(testapp::waitUntil([&] { return bus.canReadLine() || bus.waitForReadyRead(50); }, 10000));
  const QString address = QString::fromUtf8(bus.readLine()).trimmed();
  ASSERT_FALSE(address.isEmpty());
  // The program's session bus is the private one from its first use on.
  qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

  QThread serviceThread;
  serviceThread.start();
  FakeFileManager fileManager;
  fileManager.moveToThread(&serviceThread);
  QDBusConnection service = QDBusConnection::connectToBus(address, "fake-file-manager");
  ASSERT_TRUE(service.isConnected());
  ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/FileManager1", &fileManager));
  ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));

  QTemporaryDir dir;
  const QString file = dir.path() + "/with space #1.mp4";
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::WriteOnly));
  written.close();
  SystemDesktopServices desktop;
  EXPECT_TRUE(desktop.showFileInFolder(file));
  EXPECT_EQ(fileManager.calls(), QStringList{"org.freedesktop.FileManager1.ShowItems"});
  ASSERT_EQ(fileManager.uris().size(), 1);
  EXPECT_EQ(QUrl(fileManager.uris()[0]).toLocalFile(), file) << fileManager.uris()[0].toStdString();

  service.unregisterObject("/org/freedesktop/FileManager1");
  QDBusConnection::disconnectFromBus("fake-file-manager");
  serviceThread.quit();
  serviceThread.wait();
  bus.kill();
  bus.waitForFinished(5000);
}

}  // namespace
