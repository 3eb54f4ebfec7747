#include "controls/FolderBrowser.h"

#include <QFileDialog>

namespace ferrowind {

std::optional<QString> browseForFolder(QWidget* parent, const QString& startFolder) {
  // Qt's own dialog offers a new-folder button and can show hidden folders,
  // as the browser should; the native one cannot be told to.
  QFileDialog dialog(parent, QStringLiteral("Browse for Folder"), startFolder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  dialog.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first();
}

}  // namespace ferrowind
