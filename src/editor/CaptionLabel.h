#pragma once

#include <QLabel>

namespace ferrowind {

// A label whose text may end in a full-width colon ("Start time："). Where
// the font has no glyph for it, the colon is drawn as a plain one with the
// width of a full-width character; text() keeps the full-width colon.
class CaptionLabel : public QLabel {
  Q_OBJECT
 public:
  explicit CaptionLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ferrowind
