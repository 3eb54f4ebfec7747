#pragma once

#include "clipedit/CropBand.h"
#include "effects/Frame24.h"

#include <QImage>
#include <QWidget>

namespace ferrowind {

// A picture pane: black, the picture scaled to fit and centred with
// nearest-neighbour resampling. It can show "Seeking please wait..." over
// its picture until the next picture comes.
class PicturePane : public QWidget {
  Q_OBJECT
 public:
  explicit PicturePane(QWidget* parent = nullptr);

  // Takes the frame scaled to fit the pane (nearest-neighbour) at once, so
  // that painting only copies pixels.
  void setPicture(const Frame24& frame);
  // How much wider than stored the pictures are shown (a DVD title's
  // anamorphic pixels); 1 for square pixels. Applies from the next picture.
  void setPixelAspect(double pixelAspect) { m_pixelAspect = pixelAspect > 0 ? pixelAspect : 1.0; }
  // The picture as shown, at the pane's scale.
  const QImage& picture() const { return m_image; }
  bool hasPicture() const { return !m_image.isNull(); }
  // Where the picture lies in the pane; the whole pane without a picture.
  PictureRect pictureRect() const;

  void showSeekingText();
  bool seekingTextShown() const { return m_seeking; }

  inline static const QString kSeekingText = QStringLiteral("Seeking please wait...");

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_image;
  QSize m_frameSize;
  double m_pixelAspect = 1.0;
  bool m_seeking = false;
};

}  // namespace ferrowind
