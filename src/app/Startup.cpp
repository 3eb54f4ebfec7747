#include "app/Startup.h"

#include "common/ProgramLayout.h"
#include "skin/AppLook.h"
#include "skin/SkinArt.h"

#include "app/SingleInstance.h"
#include "app/StopSignals.h"
#include "app/TForm1.h"
#include "app/TLOGO_FLASH.h"
#include "media/transcode/PartFile.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <clocale>

namespace ferrowind {

int runProgram(QApplication& app) {
  const QString serverName = SingleInstance::defaultServerName();
  if (SingleInstance::notifyRunningInstance(serverName, QCoreApplication::applicationFilePath())) return 0;

  QApplication::setApplicationDisplayName(QStringLiteral("Quillbeck Ferrowind"));
  QApplication::setApplicationName(QStringLiteral("Quillbeck Ferrowind"));
  // The desktop matches the window to its menu entry (the package's, or the
  // one scripts/install.sh writes) and shows the program's icon.
  QGuiApplication::setDesktopFileName(desktopEntryId());
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(skin::programIcon(256))));
  std::setlocale(LC_NUMERIC, "C");
  skin::applyApplicationLook(app);

  SingleInstance instance(serverName);
  instance.listen();

  TForm1 form;
  const StartupFailure failure = form.FormCreate();
  if (failure != StartupFailure::None) {
    QMessageBox::critical(nullptr, QStringLiteral("Quillbeck Ferrowind"), startupFailureMessage(failure));
    return 1;
  }
  QObject::connect(&instance, &SingleInstance::activationRequested, &form,
                   &TForm1::activateFromSecondInstance);
  // What a killed or crashed earlier run left in the output folder.
  removeAbandonedParts(settings::outputDir());
  StopSignals stopSignals;
  stopOnSignals(stopSignals, form);

  {
    TLOGO_FLASH splash;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      splash.move(centredPosition(screen->geometry(), splash.size()));
    }
    splash.exec();
  }
  if (stopSignals.lastSignal() != 0) return exitStatusForSignal(stopSignals.lastSignal());

  form.show();
  // Once the window is up: a batch a kill or a power cut stopped is offered.
  QTimer::singleShot(0, &form, &TForm1::offerUnfinishedBatch);
  return app.exec();
}

}  // namespace ferrowind
