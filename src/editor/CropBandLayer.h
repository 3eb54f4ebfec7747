#pragma once

#include "clipedit/CropBand.h"

#include <QWidget>

namespace ferrowind {

// The crop rectangle over the source pane: a frame dashed 4 red and 3 yellow
// pixels with eight handles. Dragging inside moves it, dragging a handle or an
// edge resizes it; it stays inside the picture.
class CropBandLayer : public QWidget {
  Q_OBJECT
 public:
  explicit CropBandLayer(QWidget* pane);

  const BandRect& band() const { return m_band; }
  void setBand(const BandRect& band);
  // The picture the band stays inside.
  void setPicture(const PictureRect& picture) { m_picture = picture; }
  // Shown and reacting to the mouse in crop mode only.
  void setActive(bool active);

  static constexpr int kHandle = 6;

 signals:
  // One step of a move or resize by the user.
  void bandDragged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  enum Edge { kNone = 0, kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kMove = 16 };
  int edgesAt(const QPointF& at) const;

  BandRect m_band;
  PictureRect m_picture;
  int m_dragEdges = kNone;
  QPointF m_lastPoint;
};

}  // namespace ferrowind
