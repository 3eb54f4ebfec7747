#pragma once

#include <QScrollArea>

namespace ferrowind {

class ItemList;

// The strip of item thumbnails across the top of the editor: a 733 x 53
// scroll box holding a paint box 74 pixels per item wide. The current row has
// a blue slot.
class ThumbnailStripView : public QScrollArea {
  Q_OBJECT
 public:
  ThumbnailStripView(const ItemList& items, QWidget* parent);

  QWidget* paintBox() const { return m_paintBox; }
  // The paint box's width follows the item count; then it repaints.
  void refresh();

 signals:
  // A press with any button but the right one, at x in paint box pixels.
  void pressedAt(int x);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paintStrip();

  const ItemList& m_items;
  QWidget* m_paintBox = nullptr;
};

}  // namespace ferrowind
