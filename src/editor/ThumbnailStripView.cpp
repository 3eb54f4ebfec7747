/*
 * Draws the items' thumbnails as one row of equal slots in a scroll area and reports presses on
 * it. A plain child widget carries the row, and its paint and press events are handled here
 * through an event filter. The list is read afresh at each paint, so a changed item count needs
 * refresh() to fit the width.
 */
#include "editor/ThumbnailStripView.h"

#include "clipedit/ThumbnailStrip.h"
#include "sources/ItemList.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace ferrowind {

ThumbnailStripView::ThumbnailStripView(const ItemList& items, QWidget* parent) : QScrollArea(parent), m_items(items) {
  setObjectName(QStringLiteral("bsSkinScrollBox2"));
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  horizontalScrollBar()->setObjectName(QStringLiteral("bsSkinScrollBar1"));
  // With resizing on, the scroll area could stretch the box and override the width set by
  // refresh().
  setWidgetResizable(false);
  m_paintBox = new QWidget;
  m_paintBox->setObjectName(QStringLiteral("file_samll_bmp"));
  m_paintBox->installEventFilter(this);
  setWidget(m_paintBox);
}

void ThumbnailStripView::refresh() {
  m_paintBox->resize(strip::paintBoxWidth(m_items.count()), 53);
  m_paintBox->update();
}

bool ThumbnailStripView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_paintBox) {
    // QPainter may draw on a widget only during that widget's paint event, so paintStrip() has to
    // run from here.
    if (event->type() == QEvent::Paint) {
      paintStrip();
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() != Qt::RightButton) emit pressedAt(int(press->position().x()));
      return true;
    }
  }
  return QScrollArea::eventFilter(watched, event);
}

void ThumbnailStripView::paintStrip() {
  QPainter painter(m_paintBox);
  const int count = m_items.count();
  if (count == 0) {
    painter.fillRect(m_paintBox->rect(), Qt::black);
    return;
  }
  // One back buffer as wide as the box plus 100 pixels, drawn where the
  // visible slots begin.
  QImage buffer(viewport()->width() + 100, 53, QImage::Format_RGB888);
  buffer.fill(Qt::black);
  QPainter back(&buffer);
  // The box's x turns negative as the view scrolls right, which tells how many slots are hidden on
  // the left.
  const int first = strip::firstVisible(m_paintBox->x());
  const int end = strip::endVisible(first, count);
  const bool dvd = m_items.dvdMode();
  for (int i = first; i < end; ++i) {
    // Buffer positions count from the first visible slot: with first = 3 and 74-pixel slots, item
    // 5 lands at 148.
    const int x = (i - first) * strip::kSlotWidth;
    if (i == m_items.currentRow()) {
      back.setPen(QColor(180, 180, 180));
      back.setBrush(QColor(0, 50, 250));
      back.drawRect(x + 7, 2, 82 - 7 - 1, 49 - 2 - 1);
    }
    const Frame24& thumb = m_items.at(i)->Thumbnail;
    if (thumb.isEmpty()) continue;
    // QImage wraps these pixels without copying them, so the thumbnail must stay unchanged until
    // drawImage returns.
    const QImage picture(thumb.bits(), thumb.width(), thumb.height(), thumb.stride(), QImage::Format_BGR888);
    back.drawImage(dvd ? QPoint(x + 12, 1) : QPoint(x + 19, 7), picture);
  }
  back.end();
  painter.fillRect(m_paintBox->rect(), Qt::black);
  painter.drawImage(first * strip::kSlotWidth, 0, buffer);
}

}  // namespace ferrowind
