/*
 * Shows a window with a text line and a progress bar that stays on top while its caller does the
 * loading. The caller shows it, feeds it through setProgress() and polls cancelled(); the window
 * itself stops nothing. Clicks arrive only while events are processed, so a loading loop on the
 * GUI thread has to let them run.
 */
#include "dvdwindows/TForm_loaddvdprogress.h"

#include "controls/TVelButton.h"
#include "controls/WindowDragger.h"
#include "controls/WindowShape.h"
#include "dvdwindows/DvdWindowArt.h"
#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace ferrowind {

TForm_loaddvdprogress::TForm_loaddvdprogress(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_loaddvdprogress"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(kWidth, kHeight);
  setWindowTitle(QStringLiteral("Load DVD"));

  MAIN_BACK = new QLabel(this);
  MAIN_BACK->setObjectName(QStringLiteral("MAIN_BACK"));
  MAIN_BACK->setGeometry(0, 0, kWidth, kHeight);
  MAIN_BACK->setPixmap(dvdWindowBackground(size(), QStringLiteral("Load DVD"), true));

  sys_max = new TVelButton(this);
  sys_max->setObjectName(QStringLiteral("sys_max"));
  sys_max->setPicture(skin::closeButtonStrip(QSize(49, 20)));
  sys_max->setGeometry(280, 1, 49, 20);
  Ok_button = new TVelButton(this);
  Ok_button->setObjectName(QStringLiteral("Ok_button"));
  Ok_button->setPicture(skin::pushButtonStrip(QSize(92, 33), QStringLiteral("OK")));
  Ok_button->setGeometry(238, 116, 92, 33);
  // OK acts just like the close button here: both ask for loading to stop.
  for (TVelButton* button : {sys_max, Ok_button}) {
    connect(button, &TVelButton::clicked, this, &TForm_loaddvdprogress::cancel);
  }

  Label1 = new QLabel(QStringLiteral("Add:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setStyleSheet(QStringLiteral("color:%1;font-size:12px;").arg(palette::kText.name()));
  Label1->setGeometry(28, 58, 300, 18);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(26, 81, 301, 9);
  ProgressBar1->setTextVisible(false);

  m_dragger = new WindowDragger(this);
  m_dragger->watch(MAIN_BACK);
  applyRoundedRegion(this);
}

void TForm_loaddvdprogress::showCentred() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(centredPosition(screen->geometry(), size()));
  }
  show();
}

void TForm_loaddvdprogress::showEvent(QShowEvent* event) {
  // Cleared here and not in showCentred(), so a plain show() resets the flag too.
  m_cancelled = false;
  QDialog::showEvent(event);
}

void TForm_loaddvdprogress::setProgress(int position, int maximum, const QString& text) {
  // The maximum goes first, because setValue() ignores a value outside the current range: position
  // 12 would be lost while an old maximum of 10 still held. A maximum of 0 turns the bar into a
  // busy indicator.
  ProgressBar1->setMaximum(maximum);
  ProgressBar1->setValue(position);
  Label1->setText(text);
}

void TForm_loaddvdprogress::cancel() {
  // The flag outlives the closing, so the caller can still read it once the window is gone; it
  // lasts until the next show.
  m_cancelled = true;
  close();
}

}  // namespace ferrowind
