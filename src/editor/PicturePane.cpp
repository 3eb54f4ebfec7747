/*
 * Scales each frame once on arrival, so that a repaint only draws the kept image on black. Scaling
 * and painting both ask pictureRect() for the place, which it works out from m_frameSize.
 */
#include "editor/PicturePane.h"

#include <QPainter>

#include <cmath>

namespace ferrowind {

PicturePane::PicturePane(QWidget* parent) : QWidget(parent) {
  // paintEvent() fills the whole pane, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PicturePane::setPicture(const Frame24& frame) {
  m_seeking = false;
  if (frame.isEmpty()) {
    m_image = QImage();
    m_frameSize = QSize();
  } else {
    // Set before pictureRect() is called, which reads it. At a pixel aspect of 1.25, 720 stored
    // pixels count as 900.
    m_frameSize = QSize(int(std::lround(frame.width() * m_pixelAspect)), frame.height());
    const PictureRect at = pictureRect();
    const QImage view(frame.bits(), frame.width(), frame.height(), frame.stride(), QImage::Format_BGR888);
    m_image = view.scaled(at.width(), at.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  update();
}

PictureRect PicturePane::pictureRect() const {
  if (m_frameSize.isEmpty()) return PictureRect{0, 0, width(), height()};
  return pictureRectInPane(m_frameSize.width(), m_frameSize.height(), width(), height());
}

void PicturePane::showSeekingText() {
  m_seeking = true;
  // Paints at once; update() would wait for the event loop, which a long seek holds up.
  repaint();
}

void PicturePane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!m_image.isNull()) {
    const PictureRect at = pictureRect();
    painter.drawImage(QPoint(at.left, at.top), m_image);
  }
  if (m_seeking) {
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 255, 0));
    const QFontMetrics metrics(font);
    const int left = width() / 2 - metrics.horizontalAdvance(kSeekingText) / 2;
    painter.drawText(QPoint(left, height() / 2 + metrics.ascent()), kSeekingText);
  }
}

}  // namespace ferrowind
