#include "app/TForm_about.h"

#include "controls/DesktopOpen.h"
#include "app/ProductLinks.h"
#include "controls/TVelButton.h"
#include "controls/WindowDragger.h"
#include "controls/WindowShape.h"
#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace ferrowind {

namespace {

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

TForm_about::TForm_about(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_about"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(kWidth, kHeight);
  setWindowTitle(QStringLiteral("About"));

  MAIN_BACK = new QLabel(this);
  MAIN_BACK->setObjectName(QStringLiteral("MAIN_BACK"));
  MAIN_BACK->setGeometry(0, 0, kWidth, kHeight);
  MAIN_BACK->setPixmap(skin::aboutBackground(size()));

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
  for (QLabel* link : {homepage_link, product_link}) {
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
  }

  close_button = new TVelButton(this);
  close_button->setToolTip(QStringLiteral("Close"));
  close_button->setObjectName(QStringLiteral("close_button"));
  close_button->setPicture(skin::closeButtonStrip(QSize(34, 33)));
  close_button->move(388, 4);
  connect(close_button, &TVelButton::clicked, this, &QDialog::close);

  m_dragger = new WindowDragger(this);
  m_dragger->watch(MAIN_BACK);
  applyRoundedRegion(this);
}

int TForm_about::showCentred() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(centredPosition(screen->geometry(), size()));
  }
  return exec();
}

bool TForm_about::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* link = qobject_cast<QLabel*>(watched);
    if (link && mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint())) {
      // The help file is looked up when opened, as the program folder may change.
      openUrlOrSay(this, link == homepage_link ? links::helpUrl() : links::helpUrl(QStringLiteral("start")));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ferrowind
