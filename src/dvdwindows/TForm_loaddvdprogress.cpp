/*
 * Shows the position and text the loader reports and remembers a request to stop. OK and the close
 * button both end in cancel(), which only sets a flag; the loader has to ask for it through
 * cancelled(), and the flag lasts until the window is shown again.
 */
#include "dvdwindows/TForm_loaddvdprogress.h"

#include "controls/TVelButton.h"
#include "skin/Palette.h"

#include <QLabel>
#include <QProgressBar>

namespace ferrowind {

TForm_loaddvdprogress::TForm_loaddvdprogress(QWidget* parent)
    : LoadDvdDialog(true, Qt::WindowStaysOnTopHint, parent) {
  setObjectName(QStringLiteral("Form_loaddvdprogress"));
  connect(Ok_button, &TVelButton::clicked, this, &TForm_loaddvdprogress::cancel);

  Label1 = new QLabel(QStringLiteral("Add:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setStyleSheet(QStringLiteral("color:%1;font-size:12px;").arg(palette::kText.name()));
  Label1->setGeometry(28, 58, 300, 18);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(26, 81, 301, 9);
  ProgressBar1->setTextVisible(false);
}

void TForm_loaddvdprogress::showCentred() {
  centreOnScreen(*this);
  show();
}

void TForm_loaddvdprogress::showEvent(QShowEvent* event) {
  // Cleared on showing and not on closing, so the loader can still read the request after cancel()
  // has closed the window.
  m_cancelled = false;
  QDialog::showEvent(event);
}

void TForm_loaddvdprogress::setProgress(int position, int maximum, const QString& text) {
  // The maximum goes first, because a progress bar ignores a value beyond its range: 120 of 150
  // would be lost while the maximum was still 100.
  ProgressBar1->setMaximum(maximum);
  ProgressBar1->setValue(position);
  Label1->setText(text);
}

void TForm_loaddvdprogress::cancel() {
  m_cancelled = true;
  close();
}

}  // namespace ferrowind
