/*
 * Builds a fixed-size dialog of text labels and lets two of them act as links. The constructor
 * places each label at fixed coordinates and puts the dialog itself as event filter on the two
 * link labels. A click then travels through eventFilter(), which opens the help address belonging
 * to the label that was clicked.
 */
#include "app/TForm_about.h"

#include "controls/DesktopOpen.h"
#include "app/ProductLinks.h"
#include "controls/TVelButton.h"
#include "controls/WindowShape.h"
#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QLabel>
#include <QMouseEvent>

namespace ferrowind {

namespace {

// The colour goes into a copy of the label's palette, which is then set back, so only this label's
// text changes. The parent owns the label and deletes it.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                  const QColor& color, int pixelSize, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  label->setFont(skin::skinFont(pixelSize, bold));
  QPalette colors = label->palette();
  colors.setColor(QPalette::WindowText, color);
  label->setPalette(colors);
  return label;
}

}  // namespace

TForm_about::TForm_about(QWidget* parent)
    : SkinnedDialog(QSize(kWidth, kHeight), skin::aboutBackground(QSize(kWidth, kHeight)), {}, parent) {
  setObjectName(QStringLiteral("Form_about"));
  setWindowTitle(QStringLiteral("About"));

  ver = makeLabel(this, QStringLiteral("ver"), QString::fromLatin1(kProgramVersion), QRect(196, 112, 80, 18),
                  palette::kAccent, 13, true);
  Label_home = makeLabel(this, QStringLiteral("Label_home"), QStringLiteral("Help:"), QRect(40, 168, 110, 18),
                         palette::kTextDim, 12, false);
  homepage_link = makeLabel(this, QStringLiteral("homepage_link"), QStringLiteral("Ferrowind Help"),
                            QRect(150, 168, 250, 18), palette::kAccent, 12, false);
  Label_product = makeLabel(this, QStringLiteral("Label_product"), QStringLiteral("Product Info:"),
                            QRect(40, 192, 110, 18), palette::kTextDim, 12, false);
  product_link = makeLabel(this, QStringLiteral("product_link"), QStringLiteral("Getting started"),
                           QRect(150, 192, 260, 18), palette::kAccent, 12, false);
  // A plain QLabel has no clicked signal, so the dialog watches the mouse events of both links
  // itself. A further link needs an entry in this list and its own address in eventFilter().
  for (QLabel* link : {homepage_link, product_link}) {
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
  }

  close_button = addCloseButton(QRect(388, 4, 34, 33));
}

bool TForm_about::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* link = qobject_cast<QLabel*>(watched);
    // Qt sends the release to the label that was pressed, even when the pointer has left it since.
    // The rectangle test therefore lets a user drag off the link to change their mind.
    if (link && mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint())) {
      // The help file is looked up when opened, as the program folder may change.
      openUrlOrSay(this, link == homepage_link ? links::helpUrl() : links::helpUrl(QStringLiteral("start")));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ferrowind
