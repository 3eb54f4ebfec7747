#pragma once

#include <QCoreApplication>

// The application object of a suite without windows: the one the program
// already has, or a QCoreApplication made on first use. Window suites use
// testapp::application() (TestApp.h), which makes a QApplication instead.
namespace testapp {

inline QCoreApplication& coreApplication() {
  static int argc = 1;
  static char name[] = "ferrowind_test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

}  // namespace testapp
