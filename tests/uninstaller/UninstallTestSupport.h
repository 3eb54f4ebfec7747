#pragma once

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

#include "support/TestApp.h"

namespace uninstalltest {

// The one QApplication of the test process (window tests need it).
void ensureApplication();

// Message boxes are answered by the window suites' shared answerer.
using testapp::BoxAnswerer;
using testapp::SeenBox;

// Points HOME and XDG_DATA_HOME at a folder for the life of the object.
class ScopedHome {
 public:
  ScopedHome(const QString& home, const std::optional<QString>& xdgDataHome);
  ~ScopedHome();

 private:
  QByteArray m_oldHome;
  QByteArray m_oldDataHome;
  bool m_hadDataHome;
};

// Makes a folder immutable (as root) or read-only (otherwise) so that nothing
// in it can be deleted; undone on destruction. ok() is false when the trick
// does not work here.
class UndeletableFolder {
 public:
  explicit UndeletableFolder(const QString& folder);
  ~UndeletableFolder();
  bool ok() const { return m_ok; }

 private:
  QString m_folder;
  bool m_asRoot = false;
  bool m_ok = false;
};

QByteArray readAll(const QString& path);
// Creates the file and its folders.
void putFile(const QString& path, const QByteArray& bytes = "data");
// Writes Uninstall.txt in `folder`: the header, then the lines.
void writeList(const QString& folder, const QStringList& entries,
               const QString& header = QStringLiteral("Quillbeck Ferrowind Uninstall"));

bool existsNoFollow(const QString& path);

}  // namespace uninstalltest
