#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace ferrowind {

// The caption of a drive entry as a source path: accelerator marks removed.
QString driveSourceOfCaption(const QString& caption);

// A folder chosen in the browser as a DVD source: the path with a trailing "/".
QString folderSource(const QString& folder);

// The DVD source entries of the main window's pop-up menu and the DVD source
// path they set. Choosing a source loads nothing.
class DvdSourceMenu : public QObject {
  Q_OBJECT
 public:
  explicit DvdSourceMenu(QWidget* dialogParent, QObject* parent = nullptr);

  // Adds "Select DVD Device" with one entry per drive (or the disabled
  // "No DVD Device found"), a separator, "Select DVD Folder" and "Select ISO
  // File"; the source path becomes the first drive, or stays empty. The drive
  // list is taken this once.
  void build(QMenu* menu, const QStringList& drives);

  const QString& sourcePath() const { return m_sourcePath; }

  QAction* selectFolderAction = nullptr;
  QAction* selectIsoAction = nullptr;

  // What the folder browser and the file dialog ask; replaced by tests.
  std::function<QString(QWidget* parent, const QString& startFolder)> askFolder;
  std::function<QString(QWidget* parent)> askIsoFile;

 signals:
  void sourceChosen(const QString& path);

 private:
  void choose(const QString& path);
  void chooseFolder();
  void chooseIsoFile();

  QWidget* m_dialogParent;
  QString m_sourcePath;
  QString m_lastFolder;
};

}  // namespace ferrowind
