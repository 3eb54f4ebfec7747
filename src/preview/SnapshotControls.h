#pragma once

#include "playback/SnapshotRules.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace ferrowind {

class ItemList;
class TFFPlayer;
class TVelButton;
struct SeekState;

// What the snapshot controls work with: the main window they sit on, the
// player, the items (the current row's aspect and number) and the seek
// state whose ResumeAfterSeek they share with the position bar.
struct SnapshotParts {
  QWidget& window;
  TFFPlayer& player;
  ItemList& items;
  SeekState& seek;
};

// The file the save dialog returned, and the type chosen in it.
struct SnapshotTarget {
  QString fileName;
  SnapshotType type = SnapshotType::Jpeg;
};

// snap_button, snot_button and snap_menu: saving the frame being shown.
class SnapshotControls : public QObject {
  Q_OBJECT
 public:
  SnapshotControls(const SnapshotParts& parts, QObject* parent);

  TVelButton* snap_button = nullptr;
  TVelButton* snot_button = nullptr;
  QMenu* snap_menu = nullptr;
  QAction* JPEG1 = nullptr;
  QAction* BMP1 = nullptr;
  QAction* SelectOutputFolder1 = nullptr;
  QAction* OpenOutputFolder1 = nullptr;

  // The save dialog (folder, default name, preselected type); tests put their
  // own chooser here. Nothing when the user cancels.
  std::function<std::optional<SnapshotTarget>(const QString& folder, const QString& name, SnapshotType type)>
      chooseTarget;
  // The folder browser at a start folder; nothing when cancelled.
  std::function<std::optional<QString>(const QString& startFolder)> chooseFolder;

  void snap_buttonClick();
  void snot_buttonClick();
  // The file the last snapshot was written to; empty when none was.
  QString lastSavedFile() const { return m_lastSaved; }

 private:
  void JPEG1Click();
  void BMP1Click();
  void SelectOutputFolder1Click();
  void OpenOutputFolder1Click();
  std::optional<SnapshotTarget> runSaveDialog(const QString& folder, const QString& name, SnapshotType type);
  QString currentAspectText() const;
  int currentNumber() const;

  SnapshotParts m_parts;
  QString m_lastSaved;
};

}  // namespace ferrowind
