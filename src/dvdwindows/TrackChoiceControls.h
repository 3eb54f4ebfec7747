#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace ferrowind {

class ItemList;
class TrackListPanel;
struct TDVDItem;

// The current row's track lists beside the stream choices: the "Tracks"
// button opens the row's lists of every sound and subtitle track of the file
// or title (`TrackListPanel`), and each choice made there is written into the
// row.
class TrackChoiceControls : public QObject {
  Q_OBJECT
 public:
  TrackChoiceControls(QWidget* form, ItemList& items);

  QPushButton* Tracks_button = nullptr;
  TrackListPanel* TrackLists = nullptr;

  // A row became current (or rows were added or loaded): the button tells its
  // choice; no row disables it.
  void followRow(const TDVDItem* row);

  // Opens the lists of the current row under the button.
  void showLists();

  // Keeps every sound and subtitle track of the current row.
  void chooseAllLanguages();

 signals:
  // `titleSubtitle`: a title's subtitle list choice changed with its burn.
  void choiceChanged(bool titleSubtitle);

 private:
  void changed(bool titleSubtitle, int selectedSound = 0);

  ItemList& m_items;
};

}  // namespace ferrowind
