#include "TestApp.h"

#include "skin/AppLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace testapp {

QApplication& application() {
  // QApplication keeps a reference to argc and uses argv for its whole life, so these are static.
  static int argc = 1;
  static char name[] = "ferrowind_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* made = new QApplication(argc, argv);
    ferrowind::skin::applyApplicationLook(*made);
    return made;
  }();
  return *app;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  return QTest::qWaitFor(condition, timeoutMs);
}

bool fillProgramFolder(const QString& root) {
  const QString appDir = QStringLiteral(FERROWIND_APP_DIR);
  QDir(root).mkpath("Data");
  QDir(root).mkpath("OutputVideo");
  // All three copies are tried even after one fails. QFile::copy does not overwrite, so filling
  // the same root twice returns false.
  const bool plugIn = QFile::copy(appDir + "/Data/libdvddec.so", root + "/Data/libdvddec.so");
  const bool catalogue = QFile::copy(appDir + "/format.dat", root + "/format.dat");
  const bool oldFilm = QFile::copy(appDir + "/Data/oldfilm.dat", root + "/Data/oldfilm.dat");
  return plugIn && catalogue && oldFilm;
}

BoxAnswerer::BoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer) {
  connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
  m_timer.start(5);
}

void BoxAnswerer::poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  // The mark on the box keeps a later tick from recording and clicking it again while it is still
  // closing.
  if (!box || !box->isVisible() || box->property("answered").toBool()) return;
  box->setProperty("answered", true);
  boxes.append({box->windowTitle(), box->text(), box->icon()});
  QAbstractButton* button = box->button(m_answer);
  if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
  if (button) button->click();
}

QStringList BoxAnswerer::titlesAndTexts() const {
  QStringList seen;
  for (const SeenBox& box : boxes) seen << box.title + "|" + box.text;
  return seen;
}

}  // namespace testapp
