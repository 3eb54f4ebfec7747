#include "options/SettingsProblemNotice.h"

#include "settings/AppSettings.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace ferrowind {

void installSettingsProblemNotice(QWidget* owner) {
  QPointer<QWidget> parent(owner);
  settings::setProblemHandler([parent](const settings::SettingsProblem& problem) {
    const QString text = settings::problemText(problem);
    QTimer::singleShot(0, QCoreApplication::instance(), [parent, text] {
      QMessageBox::warning(parent.data(), QStringLiteral("Tips"), text);
    });
  });
}

}  // namespace ferrowind
