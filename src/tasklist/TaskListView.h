#pragma once

#include "sources/ItemList.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace ferrowind {

// The owner-drawn task list: one 118-pixel row per item, at most seven rows
// per paint through one off-screen picture, scrolled by the strip beside it.
class TaskListView : public QWidget {
  Q_OBJECT
 public:
  // While `conversionRunning` answers true the rows can be neither chosen nor checked.
  TaskListView(ItemList& items, std::function<bool()> conversionRunning, QWidget* parent = nullptr);

  // The strip whose inner panel stands for the list's height; the view reads
  // its position and shows or hides it.
  void setScrollStrip(QScrollArea* strip);
  QScrollArea* scrollStrip() const { return m_strip; }
  int scrollPosition() const;
  void scrollBy(int deltaPixels);
  // Sizes the inner panel and shows or hides the strip for the item count.
  void updateScrollStrip();

  // Draws the rows into `picture` (555 x 276), as a paint does.
  void renderRows(QImage& picture);
  const QImage& lastPicture() const { return m_picture; }
  bool handCursor() const { return m_hand; }

 signals:
  // A press made this row current.
  void rowChosen(int row);
  // A release over the check box toggled the current row.
  void checkToggled(int row);
  void menuRequested(const QPoint& globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool conversionRunning() const { return m_conversionRunning(); }
  void setHand(bool hand);

  ItemList& m_items;
  QScrollArea* m_strip = nullptr;
  QImage m_picture;
  bool m_hand = false;
  std::function<bool()> m_conversionRunning;
};

}  // namespace ferrowind
