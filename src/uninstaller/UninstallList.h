#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace ferrowind::uninstall {

enum class EntryKind {
  File,               // a file to empty and delete
  Folder,             // "<DIR>": one folder to remove
  FolderWithParents,  // "<SDIR>": a folder and then each of its parents in turn
};

struct UninstallEntry {
  EntryKind kind = EntryKind::File;
  QString path;
};

// Splits the list's bytes (UTF-8) into lines. LF and CRLF both end a line; a
// final line ending does not start another line; a leading UTF-8 byte-order
// mark is encoding, not text.
QStringList splitListLines(const QByteArray& bytes);

// Reads the list file; nullopt when it cannot be read.
std::optional<QStringList> loadListFile(const QString& path);

// True when the first line is exactly the list header (nothing before or after).
bool hasListHeader(const QStringList& lines);

// "<SDIR>" anywhere in the line makes it a folder-with-parents entry and its
// first 6 characters are dropped; else "<DIR>" anywhere makes it a folder entry
// and its first 5 are dropped; else the whole line is a file path.
UninstallEntry classifyLine(const QString& line);

// The installer writes full paths only. A relative path would be resolved
// against whatever folder the uninstaller happens to run in, so it is refused.
bool isRemovablePath(const QString& path);

}  // namespace ferrowind::uninstall
