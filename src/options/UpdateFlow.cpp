/*
 * Runs an update check and acts on its result. check() blocks a second run, asks checkForUpdate
 * for a decision with the update URL, the version number and the program folder, then sorts the
 * outcome: a plain message, silence, or a question. After an OK to the question, the flow either
 * opens the decision's link or hands its downloads to the window created in the constructor.
 */
#include "options/UpdateFlow.h"

#include "common/ProgramFolder.h"
#include "controls/DesktopServices.h"
#include "options/TForm_option.h"
#include "options/Tform_updata.h"
#include "settings/AppSettings.h"
#include "update/UpdateTexts.h"
#include "media/updatefetch/UpdateCheck.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

namespace ferrowind {

QString updateBoxText(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

UpdateFlow::UpdateFlow(TForm_option& dialog, std::function<QString()> versionText)
    : QObject(&dialog), m_dialog(dialog), m_versionText(std::move(versionText)),
      m_window(std::make_unique<Tform_updata>()) {}

UpdateFlow::~UpdateFlow() = default;

void UpdateFlow::check() {
  // Message boxes run their own event loop, so check() can be called again while one is open.
  // m_running stays true until the guard below ends, and such a call returns here.
  if (m_running) return;
  m_running = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_dialog.Button_now->setEnabled(false);
  bool cursorRestored = false;
  // Covers the early returns below. Override cursors form a stack, so a second restore could
  // remove one set elsewhere; cursorRestored prevents that.
  const auto ending = qScopeGuard([&] {
    if (!cursorRestored) QApplication::restoreOverrideCursor();
    m_dialog.Button_now->setEnabled(true);
    m_running = false;
  });

  const UpdateCheck result =
      checkForUpdate(QUrl(settings::updateUrl()), versionNumber(m_versionText()), programFolder());
  // Restored before the message boxes, which would otherwise show the wait cursor.
  QApplication::restoreOverrideCursor();
  cursorRestored = true;

  const bool showing = m_dialog.isVisible();
  QWidget* parent = showing ? &m_dialog : m_dialog.parentWidget();
  const QString caption = QString::fromLatin1(updatetext::kCaption);
  const UpdateDecision& decision = result.decision;
  switch (decision.outcome) {
    case UpdateOutcome::NetworkFailure:
      if (showing) QMessageBox::information(parent, caption, QString::fromLatin1(updatetext::kNetworkFailure));
      return;
    case UpdateOutcome::NoUpdate:
      if (showing) QMessageBox::information(parent, caption, QString::fromLatin1(updatetext::kNoUpdate));
      return;
    case UpdateOutcome::NothingToShow:
      return;
    case UpdateOutcome::ServerUnavailable:
      QMessageBox::information(parent, caption, QString::fromLatin1(updatetext::kServerUnavailable));
      return;
    case UpdateOutcome::OpenLink:
    case UpdateOutcome::Download:
      break;
  }
  const auto answer = QMessageBox::question(parent, caption, updateBoxText(decision.message),
                                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
  if (answer != QMessageBox::Ok) return;
  if (decision.outcome == UpdateOutcome::OpenLink) {
    desktopServices().openUrl(decision.link);
    return;
  }
  m_window->setDownloads(decision.downloads);
  m_window->showCentred();
}

}  // namespace ferrowind
