/*
 * Draws the bar from one picture strip with its frames side by side, then the category icon and
 * the name on top. drawProfile stores what to show, hovering switches only the frame, and both go
 * through drawFrame, which schedules the repaint. Mouse presses and releases are passed on as
 * signals.
 */
#include "profilemenu/ProfileBar.h"

#include "profilemenu/art/ProfileArt.h"

#include <QMouseEvent>
#include <QPainter>

namespace ferrowind {

ProfileBar::ProfileBar(QWidget* parent) : QWidget(parent), m_strip(profileart::profileBarStrip()) {
  setObjectName(QStringLiteral("ProfileBar"));
  setGeometry(kLeft, kTop, profileart::kBarWidth, profileart::kBarHeight);
  setCursor(Qt::PointingHandCursor);
}

void ProfileBar::drawProfile(int frame, int category, const QString& name) {
  m_category = category;
  m_name = name;
  drawFrame(frame);
}

void ProfileBar::drawFrame(int frame) {
  // Clamped so that the strip is not read outside its frames: -1 shows frame 0.
  m_frame = qBound(0, frame, profileart::kBarFrames - 1);
  update();
}

void ProfileBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, m_strip, m_frame * profileart::kBarWidth, 0, profileart::kBarWidth, profileart::kBarHeight);
  p.drawPixmap(5, 2, profileart::categoryIcon(m_category));
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(Qt::black);
  // Both corners belong to the QRect: at width 200 the text spans x 25 to 179, 155 pixels.
  const QRect textRect(QPoint(25, 3), QPoint(width() - 20 - 1, height() - 1));
  const QString shown = p.fontMetrics().elidedText(m_name, Qt::ElideRight, textRect.width());
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, shown);
}

void ProfileBar::mousePressEvent(QMouseEvent* event) { emit pressed(event->button()); }

void ProfileBar::mouseReleaseEvent(QMouseEvent* event) {
  // The flag tells a click from a press dragged off the bar.
  emit released(event->button(), rect().contains(event->position().toPoint()));
}

void ProfileBar::enterEvent(QEnterEvent*) { drawFrame(kHoverFrame); }

void ProfileBar::leaveEvent(QEvent*) { drawFrame(kNormalFrame); }

}  // namespace ferrowind
