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
  // The file a row would convert to now, for rows no run has named yet.
  using OutputFileOf = std::function<QString(const TDVDItem& item)>;

  // While `conversionRunning` answers true the rows can be neither chosen nor checked.
  TaskListView(ItemList& items, std::function<bool()> conversionRunning, OutputFileOf outputFileOf,
               QWidget* parent = nullptr);

  // The strip whose inner panel stands for the list's height; the view reads
  // its position and shows or hides it.
  void setScrollStrip(QScrollArea* strip);
  QScrollArea* scrollStrip() const { return m_strip; }
  int scrollPosition() const;
  void scrollBy(int deltaPixels);
  // Sizes the inner panel and shows or hides the strip for the item count.
  void updateScrollStrip();
  // Scrolls the least needed to show the whole of `row`.
  void scrollToRow(int row);
  bool conversionRunning() const { return m_conversionRunning(); }

  // The file a row names: the one its last run writes or wrote, else the one
  // Convert would write now.
  QString outputFileShown(const TDVDItem& item) const;

  // Draws the rows into `picture` (555 wide, the list's height), as a paint does.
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
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void setHand(bool hand);

  ItemList& m_items;
  QScrollArea* m_strip = nullptr;
  QImage m_picture;
  bool m_hand = false;
  std::function<bool()> m_conversionRunning;
  OutputFileOf m_outputFileOf;
};

}  // namespace ferrowind
