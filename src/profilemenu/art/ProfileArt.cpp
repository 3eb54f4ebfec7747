/*
 * Draws the pictures of the profile menu and bar with QPainter, using shared palette colours. For
 * a tile, tilePicture looks in its cache and otherwise has drawTile split the icon name into
 * facts, choose a look, and layer card, drawing, size tag and format badge. The category icons and
 * the bar strip are drawn afresh on each call. Coordinates are fixed pixels fitted to the tile,
 * icon and bar sizes, so changing a size means checking the shapes as well.
 */
#include "profilemenu/art/ProfileArt.h"

#include "profiles/TileFacts.h"
#include "skin/Palette.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ferrowind::profileart {

namespace {

enum class Family { Phone, Player, Video, Disc, Audio, Hd, Web, Other };

struct TileLook {
  Family family;
  QColor badgeColor;
};

// Matching is case-sensitive. Only the video family looks at the format: one ending in "DVD" or
// "VCD" gets the disc, another the film strip. An unknown family falls through to the plain
// monitor.
TileLook lookFor(const QString& family, const QString& format) {
  if (family == QLatin1String("phone")) return {Family::Phone, palette::kAccent};
  if (family == QLatin1String("player")) return {Family::Player, palette::kAccent};
  if (family == QLatin1String("video")) {
    const bool disc = format.endsWith(QLatin1String("DVD")) || format.endsWith(QLatin1String("VCD"));
    return {disc ? Family::Disc : Family::Video, palette::kAttention};
  }
  if (family == QLatin1String("audio")) return {Family::Audio, palette::kAccentDark};
  if (family == QLatin1String("hd")) return {Family::Hd, palette::kAttention};
  if (family == QLatin1String("web")) return {Family::Web, palette::kAccent};
  return {Family::Other, palette::kAccent};
}

// Sized in pixels rather than points, so text keeps its fit in the fixed boxes whatever the
// screen's DPI.
QFont boldFont(int pixelSize) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}

// The end points are the corners of r in painter coordinates, so the gradient suits only that
// rectangle and must be built anew for another.
QLinearGradient screenGradient(const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, palette::kAccent.lighter(125));
  g.setColorAt(1, palette::kAccentDark.darker(140));
  return g;
}

// The triangle reaches 0.4 of the size to the left and 0.55 to the right of the centre. At size 12
// that is 4.8 and 6.6 pixels, with 6 above and below.
void drawPlayGlyph(QPainter& p, const QPointF& centre, double size) {
  QPainterPath tri;
  tri.moveTo(centre.x() - size * 0.4, centre.y() - size * 0.5);
  tri.lineTo(centre.x() + size * 0.55, centre.y());
  tri.lineTo(centre.x() - size * 0.4, centre.y() + size * 0.5);
  tri.closeSubpath();
  p.fillPath(tri, QColor(255, 255, 255, 220));
}

void drawPhone(QPainter& p, const QRectF& area) {
  const QRectF body(area.center().x() - 17, area.top() + 4, 34, 60);
  p.setPen(QPen(palette::kText, 1.5));
  p.setBrush(QColor(0x10, 0x14, 0x1A));
  p.drawRoundedRect(body, 6, 6);
  // For the tile's area the body spans x 26 to 60 and y 8 to 68, and the screen x 30 to 56 and y
  // 16 to 58. The taller margin below holds the round button, the one above the speaker slot.
  const QRectF screen = body.adjusted(4, 8, -4, -10);
  p.setPen(Qt::NoPen);
  p.setBrush(screenGradient(screen));
  p.drawRect(screen);
  drawPlayGlyph(p, screen.center(), 12);
  p.setBrush(palette::kTextDim);
  p.drawEllipse(QPointF(body.center().x(), body.bottom() - 5), 2.2, 2.2);
  p.drawRoundedRect(QRectF(body.center().x() - 5, body.top() + 3, 10, 2), 1, 1);
}

void drawPlayer(QPainter& p, const QRectF& area) {
  const QRectF body(area.center().x() - 19, area.top() + 4, 38, 60);
  p.setPen(QPen(palette::kText, 1.5));
  p.setBrush(QColor(0xE9, 0xEC, 0xF1));
  p.drawRoundedRect(body, 7, 7);
  const QRectF screen(body.left() + 5, body.top() + 5, body.width() - 10, 22);
  p.setPen(Qt::NoPen);
  p.setBrush(screenGradient(screen));
  p.drawRect(screen);
  // The wheel's radius of 12 leaves 5 pixels to the bottom of the body and 4 to the screen. The
  // inner circle repeats the body colour, which makes the wheel look like a ring.
  const QPointF wheel(body.center().x(), body.bottom() - 17);
  p.setBrush(QColor(0xC4, 0xCA, 0xD3));
  p.drawEllipse(wheel, 12, 12);
  p.setBrush(QColor(0xE9, 0xEC, 0xF1));
  p.drawEllipse(wheel, 5, 5);
}

void drawMonitor(QPainter& p, const QRectF& area, bool big) {
  const double w = big ? 66 : 58;
  const double h = big ? 42 : 38;
  // Both sizes end 48 pixels below the area's top (6 + 42 and 10 + 38), so stand and foot sit at
  // the same height.
  const QRectF frame(area.center().x() - w / 2, area.top() + (big ? 6 : 10), w, h);
  p.setPen(QPen(palette::kText, 1.5));
  p.setBrush(QColor(0x10, 0x14, 0x1A));
  p.drawRoundedRect(frame, 3, 3);
  const QRectF screen = frame.adjusted(4, 4, -4, -4);
  p.setPen(Qt::NoPen);
  p.setBrush(screenGradient(screen));
  p.drawRect(screen);
  p.setBrush(palette::kText);
  p.drawRect(QRectF(frame.center().x() - 3, frame.bottom(), 6, 6));
  p.drawRoundedRect(QRectF(frame.center().x() - 14, frame.bottom() + 6, 28, 3), 1.5, 1.5);
  if (big) {
    p.setPen(QColor(255, 255, 255, 235));
    p.setFont(boldFont(18));
    p.drawText(screen, Qt::AlignCenter, QStringLiteral("HD"));
  } else {
    drawPlayGlyph(p, screen.center(), 14);
  }
}

void drawFilmStrip(QPainter& p, const QRectF& area) {
  const QRectF strip(area.center().x() - 30, area.top() + 12, 60, 40);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x10, 0x14, 0x1A));
  p.drawRoundedRect(strip, 3, 3);
  p.setBrush(palette::kText);
  for (int i = 0; i < 6; ++i) {
    // The holes are 9.5 pixels apart: the first starts 4 pixels in and the sixth ends at 56.5 of
    // 60. They lie 3 to 7 pixels from the edges, within the 10-pixel margins that the picture
    // frame leaves.
    p.drawRect(QRectF(strip.left() + 4 + i * 9.5, strip.top() + 3, 5, 4));
    p.drawRect(QRectF(strip.left() + 4 + i * 9.5, strip.bottom() - 7, 5, 4));
  }
  const QRectF frame = strip.adjusted(4, 10, -4, -10);
  p.setBrush(screenGradient(frame));
  p.drawRect(frame);
  drawPlayGlyph(p, frame.center(), 12);
}

void drawDisc(QPainter& p, const QRectF& area) {
  const QPointF centre(area.center().x(), area.top() + 34);
  // The gradient radius is one pixel more than the disc's, and its focal point lies up and to the
  // left, which puts the highlight off centre.
  QRadialGradient shine(centre, 30, centre + QPointF(-10, -10));
  shine.setColorAt(0, QColor(0xF4, 0xF7, 0xFA));
  shine.setColorAt(0.6, QColor(0xB8, 0xC4, 0xD2));
  shine.setColorAt(1, palette::kAccent);
  p.setPen(QPen(palette::kText, 1.2));
  p.setBrush(shine);
  p.drawEllipse(centre, 29, 29);
  p.setBrush(QColor(0x17, 0x1C, 0x25));
  // The hole is painted in a dark colour, not cut out, so the card does not show through.
  p.drawEllipse(centre, 6, 6);
}

void drawNote(QPainter& p, const QRectF& area) {
  const QPointF c(area.center().x(), area.top() + 34);
  // Headphones around a note: the band, the two cups, the note between them.
  p.setPen(QPen(palette::kText, 4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. The band
  // therefore runs from 20 to 160 degrees, over the top.
  p.drawArc(QRectF(c.x() - 27, c.y() - 28, 54, 54), 20 * 16, 140 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(palette::kAccent);
  p.drawRoundedRect(QRectF(c.x() - 31, c.y() - 6, 12, 22), 4, 4);
  p.drawRoundedRect(QRectF(c.x() + 19, c.y() - 6, 12, 22), 4, 4);
  p.setBrush(palette::kText);
  p.drawEllipse(QPointF(c.x() - 4, c.y() + 12), 6, 4.5);
  // The stem starts at 0.5 while the head reaches 2 to the right of the centre, so they overlap
  // without a gap. The flag begins at the stem's right edge, at 3.
  p.drawRect(QRectF(c.x() + 0.5, c.y() - 14, 2.5, 26));
  QPainterPath flag;
  flag.moveTo(c.x() + 3, c.y() - 14);
  flag.cubicTo(c.x() + 10, c.y() - 10, c.x() + 12, c.y() - 6, c.x() + 8, c.y());
  flag.lineTo(c.x() + 3, c.y() - 6);
  flag.closeSubpath();
  p.drawPath(flag);
}

void drawGlobe(QPainter& p, const QRectF& area) {
  const QPointF c(area.center().x(), area.top() + 34);
  const double r = 27;
  QRadialGradient sea(c, r, c + QPointF(-9, -9));
  sea.setColorAt(0, palette::kAccent.lighter(130));
  sea.setColorAt(1, palette::kAccentDark.darker(130));
  p.setPen(QPen(palette::kText, 1.5));
  p.setBrush(sea);
  p.drawEllipse(c, r, r);
  p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r * 0.45, r);
  p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
  p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
  // The two parallels are arcs of circles as large as the globe, shifted by 0.45 of the radius.
  // This one is the bottom quarter of the circle shifted up, so it sags to 0.55 of the radius
  // below the centre; the next mirrors it above.
  p.drawArc(QRectF(c.x() - r, c.y() - r * 1.45, 2 * r, 2 * r), 225 * 16, 90 * 16);
  p.drawArc(QRectF(c.x() - r, c.y() - r * 0.55, 2 * r, 2 * r), 45 * 16, 90 * 16);
}

void drawFamily(QPainter& p, Family family, const QRectF& area) {
  // There is no default case, so a compiler can warn when a new family has no drawing.
  switch (family) {
    case Family::Phone: drawPhone(p, area); break;
    case Family::Player: drawPlayer(p, area); break;
    case Family::Video: drawFilmStrip(p, area); break;
    case Family::Disc: drawDisc(p, area); break;
    case Family::Audio: drawNote(p, area); break;
    case Family::Hd: drawMonitor(p, area, true); break;
    case Family::Web: drawGlobe(p, area); break;
    case Family::Other: drawMonitor(p, area, false); break;
  }
}

// The largest bold size, from `largest` down, at which the text fits the width.
QFont fittingFont(const QString& text, int largest, double width) {
  QFont font = boldFont(largest);
  // The font keeps the last size tried. If even 8 pixels is too wide, that size is returned and
  // the text exceeds the width.
  for (int size = largest; size > 7; --size) {
    font.setPixelSize(size);
    if (QFontMetricsF(font).horizontalAdvance(text) <= width) break;
  }
  return font;
}

// The frame size as a tag in the picture's upper right corner.
void drawSizeTag(QPainter& p, const QString& text) {
  // The text may take 72 of the 86 pixels. With 8 for padding the tag is then 80 wide and starts
  // at x 2, as its right edge stays 4 pixels from the tile's.
  const QFont font = fittingFont(text, 11, kTileWidth - 14);
  const double width = QFontMetricsF(font).horizontalAdvance(text) + 8;
  const QRectF tag(kTileWidth - 4 - width, 4, width, 15);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x17, 0x1C, 0x25, 225));
  p.drawRoundedRect(tag, 3, 3);
  p.setPen(QColor(255, 255, 255));
  p.setFont(font);
  p.drawText(tag, Qt::AlignCenter, text);
}

QPixmap drawTile(const QString& iconName) {
  const TileFacts facts = tileFactsOf(iconName);
  const TileLook look = lookFor(facts.family, facts.format);
  QPixmap pixmap(kTileWidth, kTileHeight);
  // A new pixmap has undefined contents; clearing it also keeps the corners outside the rounded
  // card transparent.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card(0.5, 0.5, kTileWidth - 1, kTileHeight - 1);
  QLinearGradient body(0, 0, 0, kTileHeight);
  body.setColorAt(0, palette::kBodyTop.lighter(115));
  body.setColorAt(1, palette::kBodyBottom);
  p.setPen(QPen(palette::kBorder, 1));
  p.setBrush(body);
  p.drawRoundedRect(card, 6, 6);
  // A soft sheen on the upper half.
  QLinearGradient sheen(0, 0, 0, kTileHeight / 2);
  sheen.setColorAt(0, QColor(255, 255, 255, 40));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sheen);
  // The sheen ends at 52.5, where its gradient has almost faded out at 53, so no edge shows across
  // the card.
  p.drawRoundedRect(card.adjusted(1, 1, -1, -kTileHeight / 2.0), 5, 5);

  // The drawing gets rows 4 to 76, clear of the badge that starts at 80. The size tag comes after
  // it because the two can overlap.
  drawFamily(p, look.family, QRectF(0, 4, kTileWidth, 72));
  if (!facts.frameSize.isEmpty()) drawSizeTag(p, facts.frameSize);

  const QRectF badge(6, 80, kTileWidth - 12, 20);
  p.setPen(Qt::NoPen);
  p.setBrush(look.badgeColor);
  p.drawRoundedRect(badge, 4, 4);
  p.setPen(palette::kBodyBottom);
  // The badge is 74 wide, which leaves 68 for the text.
  p.setFont(fittingFont(facts.format, 12, badge.width() - 6));
  p.drawText(badge, Qt::AlignCenter, facts.format);
  return pixmap;
}

}  // namespace

QPixmap tilePicture(const QString& iconName) {
  // The menu asks for its pictures on every repaint, so drawing them each time would be costly.
  // Entries stay until the program ends, and copies share their pixels. The cache has no lock, so
  // calls belong on the GUI thread.
  static QHash<QString, QPixmap> cache;
  auto found = cache.constFind(iconName);
  if (found != cache.constEnd()) return *found;
  QPixmap pixmap = drawTile(iconName);
  cache.insert(iconName, pixmap);
  return pixmap;
}

QPixmap categoryIcon(int category) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  if (category >= 1 && category <= 6) {
    p.setBrush(palette::kBodyTop);
    p.drawRoundedRect(QRectF(4, 0.5, 8, 15), 2, 2);
    p.setBrush(palette::kAccent);
    p.drawRect(QRectF(5.5, 2.5, 5, 9));
  } else if (category == 7) {
    p.setBrush(palette::kBodyTop);
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
    p.setBrush(palette::kAttention);
    QPainterPath tri;
    tri.moveTo(6, 5);
    tri.lineTo(11, 8);
    tri.lineTo(6, 11);
    tri.closeSubpath();
    p.drawPath(tri);
  } else if (category == 8) {
    p.setBrush(palette::kAccentDark);
    // Two note heads, each overlapping the left side of its stem, with a beam across both stem
    // tops.
    p.drawEllipse(QPointF(5, 12), 3.5, 2.8);
    p.drawRect(QRectF(7.5, 2, 1.8, 10));
    p.drawRect(QRectF(7.5, 2, 6, 2));
    p.drawRect(QRectF(11.7, 2, 1.8, 8));
    p.drawEllipse(QPointF(10.2, 10), 3.2, 2.6);
  } else if (category == 9) {
    p.setBrush(palette::kBodyTop);
    p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 2, 2);
    // Text is drawn with the pen, which was switched off for the shapes.
    p.setPen(palette::kAttention);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 1, 16, 14), Qt::AlignCenter, QStringLiteral("HD"));
  } else if (category == 10) {
    p.setBrush(palette::kAccent);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    // The narrow ellipse and the line across the middle turn the filled circle into a globe.
    p.drawEllipse(QRectF(5, 1, 6, 14));
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
  } else {
    p.setBrush(palette::kTextDim);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  }
  return pixmap;
}

QPixmap profileBarStrip() {
  QPixmap strip(kBarWidth * kBarFrames, kBarHeight);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  struct FrameLook {
    QColor top, bottom, border;
  };
  // The order must match the frame numbers used by ProfileBar, where 1 is hover and 3 is start.
  const FrameLook looks[kBarFrames] = {
      {QColor(0xF5, 0xF6, 0xF9), QColor(0xDC, 0xDF, 0xE6), palette::kBorder},
      {QColor(0xF2, 0xFB, 0xFA), QColor(0xCF, 0xEE, 0xEA), palette::kAccent},
      {QColor(0xC8, 0xE8, 0xE4), QColor(0xE6, 0xF4, 0xF2), palette::kAccentDark},
      {QColor(0xEE, 0xEF, 0xF3), QColor(0xD6, 0xD8, 0xDF), palette::kBorder},
  };
  for (int f = 0; f < kBarFrames; ++f) {
    // Frame f starts at f * 622, so frame 3 starts at 1866 in a strip 2488 wide.
    const QRectF frame(f * kBarWidth + 0.5, 0.5, kBarWidth - 1, kBarHeight - 1);
    // The gradient runs straight down, so its x values of 0 serve the frames further right too.
    QLinearGradient fill(0, 0, 0, kBarHeight);
    fill.setColorAt(0, looks[f].top);
    fill.setColorAt(1, looks[f].bottom);
    p.setPen(QPen(looks[f].border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(frame, 3, 3);
    // The drop arrow in the 20 pixels the name leaves free.
    const double cx = frame.right() - 10;
    // In frame 0 the right edge is at 621.5, which centres the arrow on 611.5 and spans it from
    // 607.5 to 615.5.
    QPainterPath arrow;
    arrow.moveTo(cx - 4, 8);
    arrow.lineTo(cx + 4, 8);
    arrow.lineTo(cx, 13);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(f == 1 || f == 2 ? palette::kAccentDark : palette::kBodyTop);
    p.drawPath(arrow);
  }
  return strip;
}

}  // namespace ferrowind::profileart
