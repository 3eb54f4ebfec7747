#include "TestApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace testapp {

QApplication& application() {
  static int argc = 1;
  static char name[] = "ferrowind_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

bool fillProgramFolder(const QString& root) {
  const QString appDir = QStringLiteral(FERROWIND_APP_DIR);
  QDir(root).mkpath("Data");
  QDir(root).mkpath("OutputVideo");
  const bool plugIn = QFile::copy(appDir + "/Data/libdvddec.so", root + "/Data/libdvddec.so");
  const bool catalogue = QFile::copy(appDir + "/format.dat", root + "/format.dat");
  return plugIn && catalogue;
}

}  // namespace testapp
