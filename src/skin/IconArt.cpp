/*
 * Draws the skin's icons as vector shapes, so one routine serves any size. drawToolIcon picks the
 * routine for an icon and brackets it with save and restore, which lets the private routines
 * change pen and brush freely. Those routines work on a 32-unit grid scaled by the box width,
 * strokes included. drawChevron and drawCross take their sizes in painter units instead, are also
 * called directly by the button art, and leave their pen set.
 */
#include "skin/IconArt.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ferrowind::skin {

namespace {

// Round caps and joins hide the seams where separately drawn strokes meet, as in the lid of the
// Clear icon.
QPen linePen(const QColor& color, qreal width) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

void drawDisc(QPainter& p, const QRectF& b, const QColor& c) {
  // One grid unit. A 28-pixel box gives 0.875, so the outer ring has a radius of about 11.4.
  // Height is not used for scaling, so a box that isn't square is not filled evenly.
  const qreal u = b.width() / 32.0;
  p.setPen(linePen(c, 2.2 * u));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(b.center(), 13 * u, 13 * u);
  p.drawEllipse(b.center(), 3.5 * u, 3.5 * u);
  p.setPen(linePen(c, 1.4 * u));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. This arc
  // covers 100 to 170 degrees and the next 280 to 350, exactly opposite, as two glints between the
  // rings.
  p.drawArc(QRectF(b.center().x() - 8.5 * u, b.center().y() - 8.5 * u, 17 * u, 17 * u), 100 * 16, 70 * 16);
  p.drawArc(QRectF(b.center().x() - 8.5 * u, b.center().y() - 8.5 * u, 17 * u, 17 * u), 280 * 16, 70 * 16);
}

void drawAddVideo(QPainter& p, const QRectF& b, const QColor& c) {
  const qreal u = b.width() / 32.0;
  const QRectF frame(b.left() + 2 * u, b.top() + 6 * u, 22 * u, 18 * u);
  p.setPen(linePen(c, 2.2 * u));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, 3 * u, 3 * u);
  QPainterPath play;
  play.moveTo(frame.left() + 9 * u, frame.top() + 5 * u);
  play.lineTo(frame.left() + 15 * u, frame.center().y());
  play.lineTo(frame.left() + 9 * u, frame.bottom() - 5 * u);
  play.closeSubpath();
  p.setBrush(c);
  p.setPen(Qt::NoPen);
  p.drawPath(play);
  // The plus badge.
  const QPointF badge(b.left() + 25 * u, b.top() + 24 * u);
  // The triangle's empty pen still applies, so the badge has no outline. It comes after the frame
  // because it has to cover the frame's lower right corner.
  p.setBrush(c);
  p.drawEllipse(badge, 7 * u, 7 * u);
  // The plus has a fixed dark colour since the badge beneath is already filled with the icon
  // colour. It equals palette::kBodyBottom but is a copy, so a palette change does not reach it.
  p.setPen(linePen(QColor(0x17, 0x1C, 0x25), 2.2 * u));
  p.drawLine(badge + QPointF(-3.5 * u, 0), badge + QPointF(3.5 * u, 0));
  p.drawLine(badge + QPointF(0, -3.5 * u), badge + QPointF(0, 3.5 * u));
}

void drawClear(QPainter& p, const QRectF& b, const QColor& c) {
  const qreal u = b.width() / 32.0;
  p.setPen(linePen(c, 2.2 * u));
  p.setBrush(Qt::NoBrush);
  const qreal cx = b.center().x();
  p.drawLine(QPointF(cx - 11 * u, b.top() + 8 * u), QPointF(cx + 11 * u, b.top() + 8 * u));
  p.drawLine(QPointF(cx - 4 * u, b.top() + 8 * u), QPointF(cx - 3 * u, b.top() + 4 * u));
  p.drawLine(QPointF(cx - 3 * u, b.top() + 4 * u), QPointF(cx + 3 * u, b.top() + 4 * u));
  p.drawLine(QPointF(cx + 3 * u, b.top() + 4 * u), QPointF(cx + 4 * u, b.top() + 8 * u));
  QPainterPath can;
  can.moveTo(cx - 8.5 * u, b.top() + 11 * u);
  can.lineTo(cx - 7 * u, b.top() + 28 * u);
  can.lineTo(cx + 7 * u, b.top() + 28 * u);
  can.lineTo(cx + 8.5 * u, b.top() + 11 * u);
  // The path stays open at the top, under the lid line. That relies on the empty brush, as a
  // filled path would be closed implicitly.
  p.drawPath(can);
  p.setPen(linePen(c, 1.6 * u));
  for (qreal dx : {-3.5, 0.0, 3.5}) {
    p.drawLine(QPointF(cx + dx * u, b.top() + 14 * u), QPointF(cx + dx * u, b.top() + 24.5 * u));
  }
}

void drawEdit(QPainter& p, const QRectF& b, const QColor& c) {
  // Scissors: two rings and crossing blades.
  const qreal u = b.width() / 32.0;
  p.setPen(linePen(c, 2.2 * u));
  p.setBrush(Qt::NoBrush);
  const QPointF ringA(b.left() + 8 * u, b.top() + 24 * u);
  const QPointF ringB(b.left() + 24 * u, b.top() + 24 * u);
  p.drawEllipse(ringA, 4.5 * u, 4.5 * u);
  p.drawEllipse(ringB, 4.5 * u, 4.5 * u);
  // The offset (3, -3.4) is about 4.5 units long, the ring's radius, so the blade starts on the
  // ring's edge. Each blade leans to the opposite side, and they cross near (16, 14.7) on the
  // grid.
  p.drawLine(ringA + QPointF(3 * u, -3.4 * u), QPointF(b.left() + 25 * u, b.top() + 4 * u));
  p.drawLine(ringB + QPointF(-3 * u, -3.4 * u), QPointF(b.left() + 7 * u, b.top() + 4 * u));
}

void drawGear(QPainter& p, const QRectF& b, const QColor& c) {
  const qreal u = b.width() / 32.0;
  const QPointF centre = b.center();
  QPainterPath gear;
  constexpr int kTeeth = 8;
  // Four points per tooth, 32 in all, 11.25 degrees apart. Phases 1 and 2 lie on the outer radius
  // and phases 3 and 0 on the inner one, giving flat tooth tops and flat gaps with sloped flanks.
  for (int i = 0; i < kTeeth * 4; ++i) {
    const double angle = (i / double(kTeeth * 4)) * 2 * M_PI;
    const int phase = i % 4;
    const qreal radius = (phase == 1 || phase == 2) ? 13.5 * u : 10 * u;
    const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    if (i == 0) gear.moveTo(point);
    else gear.lineTo(point);
  }
  gear.closeSubpath();
  gear.addEllipse(centre, 4.5 * u, 4.5 * u);
  // With the odd-even rule the inner ellipse becomes a hole that shows the background, whichever
  // way the two outlines run.
  gear.setFillRule(Qt::OddEvenFill);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(gear);
}

void drawInfo(QPainter& p, const QRectF& b, const QColor& c) {
  const qreal u = b.width() / 32.0;
  p.setPen(linePen(c, 2 * u));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(b.center(), 11 * u, 11 * u);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QPointF(b.center().x(), b.center().y() - 5.5 * u), 1.7 * u, 1.7 * u);
  p.drawRoundedRect(QRectF(b.center().x() - 1.4 * u, b.center().y() - 1.5 * u, 2.8 * u, 9 * u), 1.2 * u, 1.2 * u);
}

}  // namespace

void drawChevron(QPainter& p, const QPointF& centre, qreal halfWidth, bool pointsDown, const QColor& color,
                 qreal penWidth) {
  p.setPen(linePen(color, penWidth));
  p.setBrush(Qt::NoBrush);
  // Y grows downwards, so a positive dy puts the tip below the ends. A half width of 5 gives 2.75:
  // ends 2.75 above the centre and tip 2.75 below it; pointing up flips the sign.
  const qreal dy = halfWidth * 0.55 * (pointsDown ? 1 : -1);
  QPainterPath path;
  path.moveTo(centre.x() - halfWidth, centre.y() - dy);
  path.lineTo(centre.x(), centre.y() + dy);
  path.lineTo(centre.x() + halfWidth, centre.y() - dy);
  p.drawPath(path);
}

void drawCross(QPainter& p, const QPointF& centre, qreal half, const QColor& color, qreal penWidth) {
  p.setPen(linePen(color, penWidth));
  p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
  p.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

void drawToolIcon(QPainter& p, layout::ToolIcon icon, const QRectF& box, const QColor& color) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // There is no default case, so a new ToolIcon value draws nothing until it gets a case here.
  switch (icon) {
    case layout::ToolIcon::Disc: drawDisc(p, box, color); break;
    // The arrow scales with the box, but its pen stays 2.2 wide; a 26-pixel box gives a half width
    // of 5.72.
    case layout::ToolIcon::DropArrow: drawChevron(p, box.center(), box.width() * 0.22, true, color, 2.2); break;
    case layout::ToolIcon::AddVideo: drawAddVideo(p, box, color); break;
    case layout::ToolIcon::Clear: drawClear(p, box, color); break;
    case layout::ToolIcon::Edit: drawEdit(p, box, color); break;
    case layout::ToolIcon::Options: drawGear(p, box, color); break;
    case layout::ToolIcon::Info: drawInfo(p, box, color); break;
  }
  p.restore();
}

}  // namespace ferrowind::skin
