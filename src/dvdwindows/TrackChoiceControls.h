#pragma once

#include <QObject>

class QMenu;
class QPushButton;
class QWidget;

namespace ferrowind {

class ItemList;
struct TDVDItem;

// The current row's track lists beside the stream choices: the "Tracks"
// button opens a menu of every sound and subtitle track of the file or title
// (checked ones are kept, in the order checked), the subtitle burnt into a
// file's picture, whether chapters are written, and "All languages", which
// keeps every track at once.
class TrackChoiceControls : public QObject {
  Q_OBJECT
 public:
  TrackChoiceControls(QWidget* form, ItemList& items);

  QPushButton* Tracks_button = nullptr;
  QMenu* TracksMenu = nullptr;

  // A row became current (or rows were added or loaded): the button tells its
  // choice; no row disables it.
  void followRow(const TDVDItem* row);

  // Keeps every sound and subtitle track of the current row.
  void chooseAllLanguages();

 signals:
  void choiceChanged();

 private:
  void fillMenu();
  void showCaption(const TDVDItem* row);

  ItemList& m_items;
};

}  // namespace ferrowind
