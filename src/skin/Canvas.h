#pragma once

#include <QPainter>
#include <QPixmap>
#include <QSize>

namespace ferrowind::skin {

// A transparent picture with a smoothing painter on it, the start of every
// piece of artwork. take() ends the painting and hands the picture over.
class Canvas {
 public:
  explicit Canvas(const QSize& size) : m_picture(size) {
    m_picture.fill(Qt::transparent);
    m_painter.begin(&m_picture);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
  }
  QPainter& painter() { return m_painter; }
  QPixmap take() {
    m_painter.end();
    return m_picture;
  }

 private:
  QPixmap m_picture;
  QPainter m_painter;
};

}  // namespace ferrowind::skin
