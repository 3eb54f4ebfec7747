/*
 * Runs a splash window from the state held in m_fade: timer ticks and clicks go in, and opacity,
 * timer changes or closing come out. Both QTimers follow the flags of m_fade, so syncTimers has to
 * run after each change to it. Showing the window sets a wait cursor and starts the fade; closing
 * undoes both.
 */
#include "app/TLOGO_FLASH.h"

#include "skin/SkinArt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>

namespace ferrowind {

TLOGO_FLASH::TLOGO_FLASH(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
  setFixedSize(420, 160);
  setWindowOpacity(0.0);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, 420, 160);
  Image1->setPixmap(skin::splashPicture(QSize(420, 160)));
  Image1->installEventFilter(this);
  Timer1.setInterval(30);
  Timer2.setInterval(2000);
  connect(&Timer1, &QTimer::timeout, this, &TLOGO_FLASH::Timer1Timer);
  connect(&Timer2, &QTimer::timeout, this, &TLOGO_FLASH::Timer2Timer);
}

void TLOGO_FLASH::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Override cursors stack in Qt, so the flag pairs one push with one restore even if the window
  // is shown twice.
  if (!m_cursorSet) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorSet = true;
  }
  QApplication::processEvents();
  m_fade.start();
  syncTimers();
}

void TLOGO_FLASH::closeEvent(QCloseEvent* event) {
  Timer1.stop();
  Timer2.stop();
  if (m_cursorSet) {
    QApplication::restoreOverrideCursor();
    m_cursorSet = false;
  }
  QDialog::closeEvent(event);
}

bool TLOGO_FLASH::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
    Image1Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TLOGO_FLASH::Timer1Timer() { applyStep(m_fade.fadeTick()); }

void TLOGO_FLASH::Timer2Timer() {
  m_fade.holdTick();
  syncTimers();
}

void TLOGO_FLASH::Image1Click() { applyStep(m_fade.click()); }

void TLOGO_FLASH::applyStep(const SplashFade::Step& step) {
  // Opacity counts up to 255 while Qt wants 0 to 1: a step of 51 gives 0.2.
  if (step.setOpacity) setWindowOpacity(step.opacity / 255.0);
  syncTimers();
  if (step.close) close();
}

// Starts or stops a timer only on a difference, because starting a running QTimer begins its
// interval again.
void TLOGO_FLASH::syncTimers() {
  if (m_fade.fadeTimerRunning() != Timer1.isActive()) {
    m_fade.fadeTimerRunning() ? Timer1.start() : Timer1.stop();
  }
  if (m_fade.holdTimerRunning() != Timer2.isActive()) {
    m_fade.holdTimerRunning() ? Timer2.start() : Timer2.stop();
  }
}

}  // namespace ferrowind
