/*
 * Creates the Qt application and hands control to runProgram().
 */
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return ferrowind::runProgram(app);
}
