/*
 * Lays out the fixed 353 x 152 frame with its painted background, close button and OK button. OK
 * is not connected here: the derived windows connect it in their own constructors, which can rely
 * on both buttons existing.
 */
#include "dvdwindows/LoadDvdDialog.h"

#include "controls/TVelButton.h"
#include "dvdwindows/DvdWindowArt.h"
#include "skin/SkinArt.h"

namespace ferrowind {

LoadDvdDialog::LoadDvdDialog(bool withBarGroove, Qt::WindowFlags extraFlags, QWidget* parent)
    : SkinnedDialog(QSize(kWidth, kHeight),
                    dvdWindowBackground(QSize(kWidth, kHeight), QStringLiteral("Load DVD"), withBarGroove), extraFlags,
                    parent) {
  setWindowTitle(QStringLiteral("Load DVD"));
  sys_max = addCloseButton(QRect(280, 1, 49, 20));
  sys_max->setObjectName(QStringLiteral("sys_max"));
  sys_max->setToolTip(QString());
  Ok_button = new TVelButton(this);
  Ok_button->setObjectName(QStringLiteral("Ok_button"));
  Ok_button->setPicture(skin::pushButtonStrip(QSize(92, 33), QStringLiteral("OK")));
  Ok_button->setGeometry(238, 116, 92, 33);
}

}  // namespace ferrowind
