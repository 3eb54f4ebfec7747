/*
 * Turns the bytes of the list file into lines, and a line into an entry kind with its path. The
 * header test and the full-path test are separate, and the caller has to apply both before it
 * deletes anything.
 */
#include "uninstaller/UninstallList.h"

#include "uninstaller/UninstallTexts.h"

#include <QFile>

namespace ferrowind::uninstall {

QStringList splitListLines(const QByteArray& bytes) {
  QByteArray text = bytes;
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  QStringList lines;
  if (text.isEmpty()) return lines;
  const QList<QByteArray> parts = text.split('\n');
  for (qsizetype i = 0; i < parts.size(); ++i) {
    QByteArray line = parts[i];
    // "a\nb\n" splits into "a", "b" and an empty part, which is dropped. Empty lines further up
    // are kept and become file entries with an empty path, which isRemovablePath refuses.
    if (i == parts.size() - 1 && line.isEmpty()) break;
    if (line.endsWith('\r')) line.chop(1);
    lines.append(QString::fromUtf8(line));
  }
  return lines;
}

std::optional<QStringList> loadListFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return splitListLines(file.readAll());
}

bool hasListHeader(const QStringList& lines) {
  return !lines.isEmpty() && lines.first() == QLatin1String(kListHeader);
}

UninstallEntry classifyLine(const QString& line) {
  static const QString kSubTreeTag = QStringLiteral("<SDIR>");
  static const QString kFolderTag = QStringLiteral("<DIR>");
  // "<SDIR>/opt/x" becomes the path "/opt/x".
  if (line.contains(kSubTreeTag)) return {EntryKind::FolderWithParents, line.mid(kSubTreeTag.size())};
  if (line.contains(kFolderTag)) return {EntryKind::Folder, line.mid(kFolderTag.size())};
  return {EntryKind::File, line};
}

bool isRemovablePath(const QString& path) { return path.startsWith(QLatin1Char('/')); }

}  // namespace ferrowind::uninstall
