/*
 * Builds a frameless dialog of fixed size over a background picture and shows dialogs centred on
 * the primary screen. The background label doubles as the handle by which the window is dragged,
 * since there is no title bar.
 */
#include "controls/SkinnedDialog.h"

#include "controls/TVelButton.h"
#include "controls/WindowDragger.h"
#include "controls/WindowShape.h"
#include "skin/SkinArt.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace ferrowind {

void centreOnScreen(QWidget& window) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    window.move(centredPosition(screen->geometry(), window.size()));
  }
}

int showCentredModal(QDialog& dialog) {
  // Centring uses the dialog's current size, so that must be settled before this call;
  // SkinnedDialog fixes its own in the constructor.
  centreOnScreen(dialog);
  return dialog.exec();
}

SkinnedDialog::SkinnedDialog(const QSize& size, const QPixmap& background, Qt::WindowFlags extraFlags,
                             QWidget* parent)
    : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | extraFlags);
  setFixedSize(size);
  // Siblings stack in creation order, so the label made first lies beneath controls added later.
  MAIN_BACK = new QLabel(this);
  MAIN_BACK->setObjectName(QStringLiteral("MAIN_BACK"));
  MAIN_BACK->setGeometry(0, 0, size.width(), size.height());
  MAIN_BACK->setPixmap(background);
  m_dragger = new WindowDragger(this);
  m_dragger->watch(MAIN_BACK);
  applyRoundedRegion(this);
}

TVelButton* SkinnedDialog::addCloseButton(const QRect& place) {
  auto* button = new TVelButton(this);
  button->setObjectName(QStringLiteral("close_button"));
  button->setToolTip(QStringLiteral("Close"));
  button->setPicture(skin::closeButtonStrip(place.size()));
  button->move(place.topLeft());
  connect(button, &TVelButton::clicked, this, [this] { closeButtonClicked(); });
  return button;
}

}  // namespace ferrowind
