/*
 * Draws a small title card with QPainter and converts it to the frame type that the callers get.
 */
#include "dvdwindows/TitleThumbnail.h"

#include "dvdtitles/DvdTitleItem.h"

#include <QImage>
#include <QPainter>

#include <cstring>

namespace ferrowind {

Frame24 paintTitleThumbnail(int titleNumber, const QString& durationText) {
  QImage image(kTitleThumbnailWidth, kTitleThumbnailHeight, QImage::Format_RGB888);
  image.fill(Qt::black);
  {
    // The inner block ends the painter before the image's pixels are read below.
    QPainter p(&image);
    // Rectangles here leave out their right and bottom edges.
    const QRect card(5, 5, kTitleThumbnailWidth - 10, kTitleThumbnailHeight - 10);
    p.fillRect(card, QColor(0, 0, 0));
    p.fillRect(card.adjusted(1, 1, -1, -1), QColor(0, 100, 0));
    p.setPen(Qt::white);
    p.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(p.font());
    // drawText() takes the baseline, so adding the ascent puts the top of the text at y = 11.
    p.drawText(15, 11 + metrics.ascent(), QStringLiteral("Title ") + QString::number(titleNumber));
    p.drawText(11, 25 + metrics.ascent(), durationText);
    p.setPen(QColor(200, 200, 200));
    // A one-pixel outline covers one pixel more than the rectangle's size, so 53 x 38 lands
    // exactly on the edge of the 54 x 39 card.
    p.drawRect(card.adjusted(0, 0, -1, -1));
  }
  Frame24 frame(kTitleThumbnailWidth, kTitleThumbnailHeight);
  for (int y = 0; y < frame.height(); ++y) {
    const uint8_t* from = image.constScanLine(y);
    uint8_t* to = frame.row(y);
    for (int x = 0; x < frame.width(); ++x) {
      // The image holds R, G, B and the frame takes B, G, R, so the outer bytes swap: 0, 100, 200
      // becomes 200, 100, 0.
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  return frame;
}

}  // namespace ferrowind
