#pragma once

#include <QString>

class QApplication;

// What the window suites share: one application object per test program and
// a program folder the main window starts in.
namespace testapp {

// The test program's QApplication, made on first use. Every test file of a
// suite calls this, so the object is made once however the tests are ordered.
QApplication& application();

// Makes Data/ and OutputVideo/ under `root` and copies the DVD plug-in and the
// catalogue from the built program folder. Returns false when a copy failed.
bool fillProgramFolder(const QString& root);

}  // namespace testapp
