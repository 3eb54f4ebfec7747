#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace ferrowind {

// One running converter per user. The first start listens on a local socket;
// a later start sends it its executable's full path and exits without showing
// anything. The first raises its window when the path is its own.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  static QString defaultServerName();  // "Quillbeck Halvorn" in the user's runtime folder

  explicit SingleInstance(QString serverName = defaultServerName(), QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when another instance answered and was sent `executablePath`.
  static bool notifyRunningInstance(const QString& serverName, const QString& executablePath);
  // Starts listening; false when the name cannot be taken.
  bool listen();

 signals:
  void activationRequested(const QString& executablePath);

 private:
  void readConnection();

  QString m_serverName;
  QLocalServer* m_server = nullptr;
};

}  // namespace ferrowind
