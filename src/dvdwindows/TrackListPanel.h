#pragma once

#include <QFrame>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace ferrowind {

struct SourceTracks;
struct TDVDItem;

// The lists a row's tracks are chosen in, opened under the "Tracks" button:
// the sound tracks with check boxes in output order (moved with "Earlier"
// and "Later"), the subtitle tracks kept, the subtitle burnt into the
// picture, whether chapters are written, and "All languages". It shows a row
// and reports what the person asked; the row itself is changed by its owner.
class TrackListPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TrackListPanel(QWidget* parent);

  QListWidget* SoundList = nullptr;
  QPushButton* Earlier_button = nullptr;
  QPushButton* Later_button = nullptr;
  QListWidget* SubtitleList = nullptr;
  QComboBox* Burn_choice = nullptr;
  QCheckBox* Chapters_check = nullptr;
  QPushButton* AllLanguages_button = nullptr;

  // Shows the row's lists; the sound line of `selectedSound` stays selected.
  void showRow(const TDVDItem& row, const SourceTracks& tracks, int selectedSound = 0);

 signals:
  void soundToggled(int number);
  void soundMoved(int number, int step);
  void subtitleToggled(int number);
  void burnChosen(int entry);
  void chaptersChosen(bool on);
  void allLanguagesChosen();

 private:
  int selectedSound() const;
  bool m_filling = false;
};

}  // namespace ferrowind
