/*
 * Saves the frame being shown as a JPEG or BMP file and offers a small menu for the picture format
 * and output folder. A click pauses playback, takes the picture at 24 bits, asks for a file name,
 * writes the file, and then resumes playback and restores the player's hook depth. Format and
 * folder live in the application settings, while the menu's check marks mirror the format and
 * decide which type the dialog preselects. The pause is recorded in the ResumeAfterSeek flag
 * shared with the position bar.
 */
#include "preview/SnapshotControls.h"

#include "common/ProgramFolder.h"
#include "controls/DesktopServices.h"
#include "controls/FolderBrowser.h"
#include "controls/TVelButton.h"
#include "media/player/SnapshotFile.h"
#include "media/player/TFFPlayer.h"
#include "playback/PreviewRules.h"
#include "preview/PreviewArt.h"
#include "preview/PreviewLayout.h"
#include "settings/AppSettings.h"
#include "skin/SkinArt.h"
#include "sources/ItemList.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace ferrowind {

SnapshotControls::SnapshotControls(const SnapshotParts& parts, QObject* parent) : QObject(parent), m_parts(parts) {
  QWidget* window = &m_parts.window;
  snap_button = new TVelButton(window);
  snap_button->setToolTip(QStringLiteral("Take a snapshot of the picture"));
  snap_button->setObjectName(QStringLiteral("snap_button"));
  snap_button->setPicture(skin::previewButtonStrip(skin::PreviewIcon::Snapshot, layout::kSnapButton.size()));
  snap_button->move(layout::kSnapButton.topLeft());
  // Nothing in this class enables the button again, so that is left to the owner.
  snap_button->setEnabled(false);
  snot_button = new TVelButton(window);
  snot_button->setToolTip(QStringLiteral("Snapshot folder and format"));
  snot_button->setObjectName(QStringLiteral("snot_button"));
  snot_button->setPicture(skin::previewButtonStrip(skin::PreviewIcon::MenuArrow, layout::kSnotButton.size()));
  snot_button->move(layout::kSnotButton.topLeft());

  snap_menu = new QMenu(window);
  snap_menu->setObjectName(QStringLiteral("snap_menu"));
  snap_menu->setFont(skin::skinFont(12, false));
  snap_menu->setStyleSheet(QStringLiteral(
      "QMenu{background:#1F2631;color:#E8EEF5;border:1px solid #3A4658;border-radius:6px;padding:4px;}"
      "QMenu::item{padding:6px 22px 6px 24px;border-radius:4px;}"
      "QMenu::item:selected{background:#2EC4B6;color:#12161D;}"));
  // The object name is set apart from the visible text, so an action can still be found by name if
  // its wording changes.
  auto add = [this](const char* name, const QString& text, void (SnapshotControls::*handler)()) {
    QAction* action = snap_menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  JPEG1 = add("JPEG1", QStringLiteral("JPEG"), &SnapshotControls::JPEG1Click);
  BMP1 = add("BMP1", QStringLiteral("BMP"), &SnapshotControls::BMP1Click);
  SelectOutputFolder1 = add("SelectOutputFolder1", QStringLiteral("Select output folder"),
                            &SnapshotControls::SelectOutputFolder1Click);
  OpenOutputFolder1 = add("OpenOutputFolder1", QStringLiteral("Open output folder"),
                          &SnapshotControls::OpenOutputFolder1Click);
  JPEG1->setCheckable(true);
  BMP1->setCheckable(true);
  // The check marks follow the stored choice: any text but "JPEG" is BMP.
  const bool jpeg = settings::snapIsJpeg();
  JPEG1->setChecked(jpeg);
  BMP1->setChecked(!jpeg);

  connect(snap_button, &QAbstractButton::clicked, this, &SnapshotControls::snap_buttonClick);
  connect(snot_button, &QAbstractButton::clicked, this, &SnapshotControls::snot_buttonClick);
}

QString SnapshotControls::currentAspectText() const {
  const TDVDItem* item = m_parts.items.current();
  // Outside DVD mode, or with no current item, the first argument is false and the code may be -1.
  // The null test on item guards the read of TitleInfo.
  return snapshotAspectText(m_parts.items.dvdMode() && item, item ? item->TitleInfo.AspectCode : -1);
}

int SnapshotControls::currentNumber() const {
  const TDVDItem* item = m_parts.items.current();
  // A DVD row gives its title number; any other row gives its position counted from 1, so row 4
  // becomes 5 in the default file name.
  if (m_parts.items.dvdMode() && item) return item->TitleNumber;
  return m_parts.items.currentRow() + 1;
}

void SnapshotControls::snap_buttonClick() {
  TFFPlayer& player = m_parts.player;
  // The flag carries the pause across the dialog. If the player was already paused and the flag
  // was clear, it stays clear and the player is left paused at the end.
  if (player.isOpenAndPlaying()) {
    player.Pause();
    m_parts.seek.ResumeAfterSeek = true;
  }
  // The old depth is kept because the picture needs 24 bits only for this one grab. Any early
  // return added below must still restore it.
  const int depth = player.hookBitsPerPixel();
  player.setHookBitsPerPixel(24);
  // Taken before the dialog opens, so the saved picture is the one shown at the click, however
  // long the user takes to choose a name. An empty picture skips the dialog and goes straight to
  // the clean-up.
  const Frame24 picture = snapshotPicture(player.currentFrame(), currentAspectText());
  if (!picture.isEmpty()) {
    const QString stamp = snapshotStamp(QDateTime::currentDateTime());
    const QString folder = withTrailingSeparator(settings::snapDir());
    const SnapshotType type = JPEG1->isChecked() ? SnapshotType::Jpeg : SnapshotType::Bmp;
    const std::optional<SnapshotTarget> target =
        runSaveDialog(folder, defaultSnapshotName(currentNumber(), stamp), type);
    if (target) {
      // The extension follows the type chosen in the dialog, which can differ from the checked
      // menu entry. That choice applies to this file only; the stored format stays as it was.
      const QString fileName = withSnapshotExtension(target->fileName, target->type);
      if (saveSnapshotPicture(picture, fileName)) {
        m_lastSaved = fileName;
      } else {
        QMessageBox::warning(&m_parts.window, QStringLiteral("Tips"),
                             QStringLiteral("Error, picture has not been saved."));
      }
    }
  }
  // Reached after a save, a cancel, a failed write or an empty picture alike, so playback does not
  // stay paused. Clearing the flag keeps a later action from resuming on its account.
  if (m_parts.seek.ResumeAfterSeek) {
    player.Resume();
    m_parts.seek.ResumeAfterSeek = false;
  }
  player.setHookBitsPerPixel(depth);
}

std::optional<SnapshotTarget> SnapshotControls::runSaveDialog(const QString& folder, const QString& name,
                                                              SnapshotType type) {
  // A chooser that has been set replaces the dialog completely and gets the same folder, name and
  // type.
  if (chooseTarget) return chooseTarget(folder, name, type);
  QFileDialog dialog(&m_parts.window);
  dialog.setObjectName(QStringLiteral("SavePictureDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({snapshotFilterOf(SnapshotType::Jpeg), snapshotFilterOf(SnapshotType::Bmp)});
  dialog.selectNameFilter(snapshotFilterOf(type));
  dialog.setDirectory(folder);
  dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The type comes from the filter selected when the dialog closed, not from the one passed in.
  return SnapshotTarget{dialog.selectedFiles().first(), snapshotTypeOfFilter(dialog.selectedNameFilter())};
}

void SnapshotControls::snot_buttonClick() {
  // The menu's top left corner is placed at the button's bottom left. popup returns at once, and
  // the choice arrives later through the actions' triggered signals.
  snap_menu->popup(snot_button->mapToGlobal(QPoint(0, snot_button->height())));
}

// Qt toggles a checkable action before it emits triggered, so choosing the entry that is already
// checked would clear it. Setting both marks explicitly keeps exactly one checked, and setChecked
// does not emit triggered again.
void SnapshotControls::JPEG1Click() {
  JPEG1->setChecked(true);
  BMP1->setChecked(false);
  settings::setSnapType(QStringLiteral("JPEG"));
}

void SnapshotControls::BMP1Click() {
  JPEG1->setChecked(false);
  BMP1->setChecked(true);
  settings::setSnapType(QStringLiteral("BMP"));
}

void SnapshotControls::SelectOutputFolder1Click() {
  QString folder = settings::snapDir();
  // A cancelled browse leaves folder at the stored value, so the write below just stores the same
  // folder again.
  const std::optional<QString> chosen =
      chooseFolder ? chooseFolder(folder) : browseForFolder(&m_parts.window, folder);
  if (chosen) folder = *chosen;
  settings::setSnapDir(folder);
}

void SnapshotControls::OpenOutputFolder1Click() {
  desktopServices().openUrl(QUrl::fromLocalFile(settings::snapDir()));
}

}  // namespace ferrowind
