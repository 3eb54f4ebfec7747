/*
 * Passes an open request to the desktop services in use and hands their answer back, showing a
 * modal warning first when that answer is false. The openers differ only in the service they call
 * and the text they show.
 */
#include "controls/DesktopOpen.h"

#include "controls/DesktopServices.h"

#include <QMessageBox>

namespace ferrowind {
namespace {

bool said(QWidget* parent, bool opened, const QString& what) {
  if (!opened) QMessageBox::warning(parent, QStringLiteral("Quillbeck Ferrowind"), couldNotOpenText(what));
  return opened;
}

}  // namespace

QString couldNotOpenText(const QString& what) {
  return QStringLiteral("The desktop could not open\n%1\nPlease open it yourself.").arg(what);
}

bool openUrlOrSay(QWidget* parent, const QUrl& url) {
  const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toString();
  return said(parent, desktopServices().openUrl(url), shown);
}

bool openFileOrSay(QWidget* parent, const QString& path) {
  return said(parent, desktopServices().openFile(path), path);
}

bool showFileInFolderOrSay(QWidget* parent, const QString& path) {
  return said(parent, desktopServices().showFileInFolder(path), path);
}

}  // namespace ferrowind
