#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QApplication;

// What the window suites share: one application object per test program and
// a program folder the main window starts in.
namespace testapp {

// The test program's QApplication, made on first use. Every test file of a
// suite calls this, so the object is made once however the tests are ordered.
QApplication& application();

// Lets events run until `condition` holds or `timeoutMs` has passed; true
// when it held. Window tests wait on this (or on a signal) instead of sleeping.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Makes Data/ and OutputVideo/ under `root` and copies the DVD plug-in, the
// old-film clip and the catalogue from the built program folder. Returns false when a copy failed.
bool fillProgramFolder(const QString& root);

// A message box seen while a BoxAnswerer was alive.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers every modal message box that appears, with `answer` when the box has
// that button and with its first button otherwise, and records what it saw.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);
  QList<SeenBox> boxes;
  // The boxes seen as "title|text".
  QStringList titlesAndTexts() const;

 private:
  void poll();
  QMessageBox::StandardButton m_answer;
  QTimer m_timer;
};

}  // namespace testapp
