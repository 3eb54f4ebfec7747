/*
 * Fills a pop-up menu with the ways to pick a DVD source and keeps the path picked last. The
 * drive, folder and ISO entries all end in choose(), which stores the path before it emits
 * sourceChosen, so a slot that reads sourcePath() sees the new value. Both dialogs run through
 * replaceable function members, and an empty answer from either leaves the path as it was.
 */
#include "dvdwindows/DvdSourceMenu.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace ferrowind {

QString driveSourceOfCaption(const QString& caption) {
  QString source = caption;
  source.remove(QLatin1Char('&'));
  return source;
}

QString folderSource(const QString& folder) {
  // "/media/dvd" becomes "/media/dvd/". An empty path would become "/", so chooseFolder returns on
  // an empty answer before it calls this.
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

DvdSourceMenu::DvdSourceMenu(QWidget* dialogParent, QObject* parent) : QObject(parent), m_dialogParent(dialogParent) {
  askFolder = [](QWidget* owner, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner, QStringLiteral("Select DVD Folder"), startFolder,
                                             QFileDialog::ShowDirsOnly);
  };
  askIsoFile = [](QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(),
                                        QStringLiteral("ISO Files(*.iso);;All Files(*.*)"));
  };
}

void DvdSourceMenu::build(QMenu* menu, const QStringList& drives) {
  if (drives.isEmpty()) {
    QAction* none = menu->addAction(QStringLiteral("No DVD Device found"));
    none->setEnabled(false);
  } else {
    QMenu* devices = menu->addMenu(QStringLiteral("Select DVD Device"));
    for (const QString& drive : drives) {
      QAction* entry = devices->addAction(drive);
      // The caption is read when the entry is triggered, so an accelerator mark added to it after
      // the menu was built is removed too.
      connect(entry, &QAction::triggered, this, [this, entry] { choose(driveSourceOfCaption(entry->text())); });
    }
    // Set directly and not through choose(), so building the menu emits no sourceChosen.
    m_sourcePath = drives.first();
  }
  menu->addSeparator();
  selectFolderAction = menu->addAction(QStringLiteral("Select DVD Folder"));
  selectIsoAction = menu->addAction(QStringLiteral("Select ISO File"));
  connect(selectFolderAction, &QAction::triggered, this, &DvdSourceMenu::chooseFolder);
  connect(selectIsoAction, &QAction::triggered, this, &DvdSourceMenu::chooseIsoFile);
}

void DvdSourceMenu::choose(const QString& path) {
  m_sourcePath = path;
  emit sourceChosen(path);
}

void DvdSourceMenu::chooseFolder() {
  // A remembered folder that no longer exists, for instance on an ejected disc, is not passed on
  // as the start folder.
  const QString start = !m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir() ? m_lastFolder : QString();
  const QString folder = askFolder(m_dialogParent, start);
  if (folder.isEmpty()) return;
  m_lastFolder = folderSource(folder);
  choose(m_lastFolder);
}

void DvdSourceMenu::chooseIsoFile() {
  const QString file = askIsoFile(m_dialogParent);
  if (!file.isEmpty()) choose(file);
}

}  // namespace ferrowind
