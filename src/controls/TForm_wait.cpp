/*
 * Plays a GIF strip in a small always-on-top window, driven by its own timer: each tick moves the
 * movie on by one frame and copies that frame into the label. Showing the window positions it
 * first and then starts the timer; hiding, closing or destroying it stops the timer.
 */
#include "controls/TForm_wait.h"

#include "controls/WindowShape.h"
#include "skin/SkinArt.h"
#include "common/ProgramLayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QScreen>

namespace ferrowind {

TForm_wait::TForm_wait(QWidget* parent)
    : SkinnedDialog(QSize(kWidth, kHeight), skin::waitBackground(QSize(kWidth, kHeight)), Qt::WindowStaysOnTopHint,
                    parent) {
  setObjectName(QStringLiteral("Form_wait"));
  setModal(false);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(11, 54, 331, 10);
  Image1->setScaledContents(true);
  m_movie = new QMovie(dataFolder() + QStringLiteral("Load.gif"), QByteArray(), this);
  m_movie->setCacheMode(QMovie::CacheAll);
  if (m_movie->isValid()) {
    // Decodes the first frame now, so the label has a picture before the first tick, 100 ms after
    // the start.
    m_movie->jumpToFrame(0);
    Image1->setPixmap(m_movie->currentPixmap());
  }

  Timer1.setInterval(kAnimationIntervalMs);
  connect(&Timer1, &QTimer::timeout, this, &TForm_wait::Timer1Timer);
}

TForm_wait::~TForm_wait() { Timer1.stop(); }

void TForm_wait::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
  // Activation starts the animation; a window that the platform does not
  // activate (always-on-top over a busy window) still animates while shown.
  Timer1.start();
}

void TForm_wait::FormShow() {
  QRect mainRect;
  QRect editorRect;
  // Null stands for a window that is unset, destroyed or hidden. Otherwise the pointer refers to
  // the local rectangle above, which therefore has to live until the call at the end.
  const QRect* mainArea = nullptr;
  const QRect* editorArea = nullptr;
  if (m_mainWindow && m_mainWindow->isVisible()) {
    mainRect = m_mainWindow->frameGeometry();
    mainArea = &mainRect;
  }
  if (m_editorWindow && m_editorWindow->isVisible()) {
    editorRect = m_editorWindow->frameGeometry();
    editorArea = &editorRect;
  }
  // Without a primary screen the window stays where it is.
  QPoint fallback = pos();
  if (!mainArea && !editorArea) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      fallback = centredPosition(screen->geometry(), size());
    }
  }
  move(waitWindowPosition(mainArea, editorArea, size(), fallback));
}

bool TForm_wait::event(QEvent* event) {
  // Starting a running timer again would restart its interval and delay the next frame.
  if (event->type() == QEvent::WindowActivate && !Timer1.isActive()) Timer1.start();
  return QDialog::event(event);
}

void TForm_wait::closeEvent(QCloseEvent* event) {
  Timer1.stop();
  QDialog::closeEvent(event);
}

void TForm_wait::hideEvent(QHideEvent* event) {
  Timer1.stop();
  QDialog::hideEvent(event);
}

void TForm_wait::Timer1Timer() {
  if (!m_movie || !m_movie->isValid()) return;
  // Once no further frame loads, the strip begins again at frame 0.
  if (!m_movie->jumpToNextFrame()) m_movie->jumpToFrame(0);
  Image1->setPixmap(m_movie->currentPixmap());
}

}  // namespace ferrowind
