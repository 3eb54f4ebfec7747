/*
 * Paints button pictures as strips of four equal frames, one for each state of the button. Every
 * strip function hands makeStrip a lambda that draws a single frame in coordinates starting at 0,
 * 0, and makeStrip runs it four times with the frame's index. The lambda picks colours from that
 * index and usually shifts the mark or caption down a pixel for the pressed frame. Tool and title
 * buttons stay transparent where they have no face, so the window's background shows through,
 * while the expand bar and push button paint a face in all four frames.
 */
#include "skin/IconArt.h"
#include "skin/Palette.h"
#include "skin/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace ferrowind::skin {

namespace {

// The values are positions in the strip, so their order is part of the picture's format. Within
// this namespace a plain kDisabled is the index 3; the colour has to be written
// palette::kDisabled.
enum FrameIndex { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

// Paints the four frames side by side, each through `drawFrame` with the
// painter's origin at the frame's top left.
QPixmap makeStrip(const QSize& frameSize, const std::function<void(QPainter&, int)>& drawFrame) {
  QPixmap strip(frameSize.width() * 4, frameSize.height());
  // A new pixmap's content is undefined, and frames without a face do not cover it, so it has to
  // be cleared first.
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  for (int i = 0; i < 4; ++i) {
    // Save and restore undo the shift, the clip and any pen, brush or font a frame leaves behind.
    // Without them the offsets would add up and one state's colours could leak into the next.
    p.save();
    // With frames 127 wide the strip is 508 wide and the frames begin at 0, 127, 254 and 381.
    p.translate(frameSize.width() * i, 0);
    // Set after the shift, so it is in the frame's own coordinates; it stops a long caption from
    // running into the neighbouring frame.
    p.setClipRect(QRect(QPoint(0, 0), frameSize));
    drawFrame(p, i);
    p.restore();
  }
  return strip;
}

void drawToolFace(QPainter& p, const QRectF& area, int frame) {
  // Normal and disabled frames get no face at all; they differ only in the colour of the icon and
  // caption.
  if (frame != kHover && frame != kPressed) return;
  const QRectF face = area.adjusted(2.5, 3.5, -2.5, -3.5);
  QPainterPath path;
  path.addRoundedRect(face, 6, 6);
  QLinearGradient fill(face.topLeft(), face.bottomLeft());
  if (frame == kHover) {
    fill.setColorAt(0, QColor(0x34, 0x40, 0x52));
    fill.setColorAt(1, QColor(0x2A, 0x34, 0x44));
  } else {
    // Pressed runs from dark to lighter, the reverse of hover, which makes the button look pushed
    // in.
    fill.setColorAt(0, QColor(0x16, 0x1B, 0x23));
    fill.setColorAt(1, QColor(0x1E, 0x25, 0x30));
  }
  p.fillPath(path, fill);
  p.setPen(QPen(frame == kHover ? QColor(0x2E, 0xC4, 0xB6, 110) : QColor(0x2E, 0xC4, 0xB6, 70), 1));
  p.drawPath(path);
  if (frame == kHover) {
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kAccent);
    // The accent bar ends half a pixel above the face's lower edge: for a 62 high frame the face
    // ends at 58.5 and the bar covers 55.5 to 58.
    p.drawRoundedRect(QRectF(face.center().x() - 14, face.bottom() - 3, 28, 2.5), 1.2, 1.2);
  }
}

}  // namespace

QPixmap toolButtonStrip(layout::ToolIcon icon, const QString& caption, const QSize& frameSize) {
  // The lambda captures by reference, which holds because makeStrip calls it only before returning
  // and does not keep it.
  return makeStrip(frameSize, [&](QPainter& p, int frame) {
    const QRectF area(0, 0, frameSize.width(), frameSize.height());
    drawToolFace(p, area, frame);
    const qreal shift = frame == kPressed ? 1 : 0;
    QColor iconColor = palette::kAccent;
    QColor textColor = palette::kText;
    if (frame == kHover) {
      iconColor = QColor(0x5C, 0xE0, 0xD3);
      textColor = Qt::white;
    } else if (frame == kDisabled) {
      iconColor = palette::kDisabled;
      textColor = palette::kDisabled;
    }
    if (caption.isEmpty()) {
      // Leaves at least 4 pixels at each side: a frame 37 wide gets the full 26, one 30 wide gets
      // 22.
      const qreal side = qMin<qreal>(26, frameSize.width() - 8);
      drawToolIcon(p, icon, QRectF(area.center().x() - side / 2, area.center().y() - side / 2 + shift, side, side),
                   iconColor);
      // Leaves this frame only; makeStrip goes on with the next one.
      return;
    }
    // Icon and caption stand at fixed heights, 8 to 36 and 39 to 56, and one lower when pressed. A
    // captioned frame therefore needs a height of at least 57.
    drawToolIcon(p, icon, QRectF(area.center().x() - 14, 8 + shift, 28, 28), iconColor);
    p.setFont(skinFont(12, true));
    p.setPen(textColor);
    p.drawText(QRectF(0, 39 + shift, area.width(), 17), Qt::AlignHCenter | Qt::AlignVCenter, caption);
  });
}

namespace {

// The window-title buttons' face: rounded and lit on hover and press; gives the
// colour of the mark drawn on it and returns where the mark sits (a pressed
// button's mark moves down one pixel).
QPointF drawTitleButtonFace(QPainter& p, const QRectF& area, int frame, const QColor& hoverFace,
                            const QColor& pressedFace, const QColor& litMark, QColor* mark) {
  // On hover and press this leaves the face's brush and no pen on the painter, so callers have to
  // set their own before drawing the mark.
  if (frame == kHover || frame == kPressed) {
    p.setPen(Qt::NoPen);
    p.setBrush(frame == kHover ? hoverFace : pressedFace);
    p.drawRoundedRect(area.adjusted(1, 1, -1, -1), 4, 4);
  }
  *mark = frame == kDisabled ? palette::kDisabled : (frame == kNormal ? palette::kTextDim : litMark);
  return area.center() + QPointF(0, frame == kPressed ? 1 : 0);
}

}  // namespace

QPixmap minimiseButtonStrip(const QSize& frameSize) {
  return makeStrip(frameSize, [&](QPainter& p, int frame) {
    const QRectF area(0, 0, frameSize.width(), frameSize.height());
    QColor mark;
    const QPointF c = drawTitleButtonFace(p, area, frame, palette::kPanelLight, palette::kPanel, palette::kText, &mark);
    QPen pen(mark, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The stroke sits 3 below the centre: in a 32 x 20 frame it runs from x = 11 to 21 at y = 13,
    // plus the round caps.
    p.drawLine(QPointF(c.x() - 5, c.y() + 3), QPointF(c.x() + 5, c.y() + 3));
  });
}

QPixmap maximiseButtonStrip(const QSize& frameSize, bool maximised) {
  return makeStrip(frameSize, [&](QPainter& p, int frame) {
    const QRectF area(0, 0, frameSize.width(), frameSize.height());
    QColor mark;
    const QPointF c = drawTitleButtonFace(p, area, frame, palette::kPanelLight, palette::kPanel, palette::kText, &mark);
    p.setPen(QPen(mark, 1.4));
    // Clears the brush left by the lit face, which would otherwise fill the square.
    p.setBrush(Qt::NoBrush);
    if (maximised) {
      // The rear square comes first, 3 pixels right of and above the front one, so that the front
      // one can cover the overlap.
      p.drawRect(QRectF(c.x() - 2.5, c.y() - 5.5, 8, 7));
      // The front square needs an opaque fill to hide the rear one's lines. Normal and disabled
      // frames have no face, so they use the lower colour of the title bar's gradient.
      p.setBrush(frame == kNormal || frame == kDisabled ? QColor(0x26, 0x2E, 0x3B) : palette::kPanelLight);
      p.drawRect(QRectF(c.x() - 5.5, c.y() - 2.5, 8, 7));
    } else {
      p.drawRect(QRectF(c.x() - 5, c.y() - 4.5, 10, 9));
    }
  });
}

QPixmap closeButtonStrip(const QSize& frameSize) {
  return makeStrip(frameSize, [&](QPainter& p, int frame) {
    const QRectF area(0, 0, frameSize.width(), frameSize.height());
    QColor mark;
    const QPointF c =
        drawTitleButtonFace(p, area, frame, QColor(0xE0, 0x48, 0x4E), QColor(0xB5, 0x34, 0x3A), Qt::white, &mark);
    // Taken from the shorter side, so a wide button does not enlarge the cross: 49 x 20 gives 20 *
    // 0.17 = 3.4.
    const qreal half = qMin(area.width(), area.height()) * 0.17;
    drawCross(p, c, half, mark, 1.6);
  });
}

QPixmap expandBarStrip(const QSize& frameSize, ExpandDirection direction) {
  return makeStrip(frameSize, [&](QPainter& p, int frame) {
    const QRectF area(0.5, 0.5, frameSize.width() - 1, frameSize.height() - 1);
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    if (frame == kHover) {
      fill.setColorAt(0, QColor(0x33, 0x3F, 0x50));
      fill.setColorAt(1, QColor(0x28, 0x32, 0x40));
    } else if (frame == kPressed) {
      fill.setColorAt(0, QColor(0x17, 0x1C, 0x25));
      fill.setColorAt(1, QColor(0x1F, 0x26, 0x31));
    } else {
      // Normal and disabled share this fill; the mark's colour and fainter grip lines tell them
      // apart.
      fill.setColorAt(0, QColor(0x2A, 0x33, 0x41));
      fill.setColorAt(1, QColor(0x21, 0x29, 0x35));
    }
    QPainterPath path;
    path.addRoundedRect(area, 5, 5);
    p.fillPath(path, fill);
    p.setPen(QPen(frame == kHover ? QColor(0x2E, 0xC4, 0xB6, 120) : palette::kBorder, 1));
    p.drawPath(path);
    QColor mark = frame == kDisabled ? palette::kDisabled
                                     : (frame == kHover ? QColor(0x5C, 0xE0, 0xD3) : palette::kTextDim);
    // The direction sets both the chevrons and the label, so Down always goes with "More
    // settings".
    const bool down = direction == ExpandDirection::Down;
    const QPointF c = area.center();
    drawChevron(p, QPointF(c.x() - 10, c.y()), 5, down, mark, 1.6);
    drawChevron(p, QPointF(c.x() + 10, c.y()), 5, down, mark, 1.6);
    p.setFont(skinFont(10, false));
    p.setPen(mark);
    const QString label = down ? QStringLiteral("More settings") : QStringLiteral("Fewer settings");
    p.drawText(QRectF(c.x() + 22, 0, 120, frameSize.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    // Grip lines towards both ends.
    p.setPen(QPen(QColor(255, 255, 255, frame == kDisabled ? 10 : 22), 1));
    for (int side : {-1, 1}) {
      // Both grips are 180 long and 16 in from the ends. In a bar 860 wide they cover 16 to 196
      // and 663.5 to 843.5, and the label's box between them ends at 572. In a bar narrower than
      // about 677 that box would reach the right grip.
      const qreal x0 = side < 0 ? 16 : area.right() - 16 - 180;
      for (int row = 0; row < 2; ++row) {
        const qreal y = c.y() - 1.5 + row * 3;
        p.drawLine(QPointF(x0, y), QPointF(x0 + 180, y));
      }
    }
  });
}

QPixmap pushButtonStrip(const QSize& frameSize, const QString& caption) {
  return makeStrip(frameSize, [&](QPainter& p, int frame) {
    // The inset leaves a transparent rim around the face, and the border's one-pixel pen stays
    // inside the frame.
    const QRectF area = QRectF(0, 0, frameSize.width(), frameSize.height()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    switch (frame) {
      case kNormal: fill.setColorAt(0, QColor(0x35, 0xCF, 0xC0)); fill.setColorAt(1, palette::kAccentDark); break;
      case kHover: fill.setColorAt(0, QColor(0x5C, 0xE0, 0xD3)); fill.setColorAt(1, palette::kAccent); break;
      case kPressed: fill.setColorAt(0, palette::kAccentDark); fill.setColorAt(1, QColor(0x16, 0x70, 0x69)); break;
      // Stands for kDisabled, the only index left: grey panel colours replace the accent.
      default: fill.setColorAt(0, palette::kPanelLight); fill.setColorAt(1, palette::kPanel); break;
    }
    QPainterPath path;
    path.addRoundedRect(area, 5, 5);
    p.fillPath(path, fill);
    p.setPen(QPen(frame == kDisabled ? palette::kBorder : QColor(0x10, 0x5E, 0x58), 1));
    p.drawPath(path);
    // The caption's size follows the height up to a limit: a frame 24 high gets 12 pixels, and
    // from 28 upwards it stays at 14.
    p.setFont(skinFont(qMin(14, frameSize.height() / 2), true));
    p.setPen(frame == kDisabled ? palette::kDisabled : QColor(0x0E, 0x1A, 0x1F));
    // Only the caption moves when pressed; the face stays where it is.
    p.drawText(area.translated(0, frame == kPressed ? 1 : 0), Qt::AlignCenter, caption);
  });
}

}  // namespace ferrowind::skin
