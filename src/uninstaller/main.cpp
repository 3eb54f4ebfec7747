#include "uninstaller/TFormUninstall.h"
#include "uninstaller/UninstallTexts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QLatin1String(ferrowind::uninstall::kWindowCaption));
  // The program ends when its window closes, not when a message box does.
  QApplication::setQuitOnLastWindowClosed(false);

  ferrowind::uninstall::TFormUninstall form(QApplication::applicationFilePath());
  if (!form.prepare()) return 0;
  QObject::connect(&form, &ferrowind::uninstall::TFormUninstall::finished, &app, &QApplication::quit);
  form.show();
  return QApplication::exec();
}
