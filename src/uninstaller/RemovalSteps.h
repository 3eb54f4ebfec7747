#pragma once

#include <QString>
#include <QStringList>

namespace ferrowind::uninstall {

enum class FileOutcome {
  Deleted,      // the name is gone
  LeftEmpty,    // emptied, but the name could not be deleted
  LeftAsIs,     // neither emptied nor deleted (missing, a folder, no permission)
};

// Removes one listed file. A regular file with a single name is emptied first
// and then deleted, so that a file which cannot be deleted stays behind empty.
// A symbolic link, or a file with other hard links, is only unlinked: emptying
// it would destroy data that lives outside the list. A missing file is not
// created.
FileOutcome removeListedFile(const QString& path);

// Removes one folder when it is empty. A symbolic link to a folder is not a
// folder of the installation and stays, as does its target.
bool removeListedFolder(const QString& path);

// The folders an "<SDIR>" entry tries, in order: the folder itself, then the
// path cut before its last "/" for as long as a "/" follows the first character.
QStringList folderChain(const QString& path);

// Tries each folder of the chain in turn, whether or not the previous one went.
// Returns how many were removed.
int removeFolderChain(const QString& path);

// Where the install step writes the desktop entry: $XDG_DATA_HOME/applications
// when that is set to a full path, else $HOME/.local/share/applications.
// Empty when neither gives a full path.
QString desktopEntryPath(const QString& xdgDataHome, const QString& home);
QString desktopEntryPathFromEnvironment();

// Deletes the desktop entry (the link itself when it is one).
bool removeDesktopEntry(const QString& entryPath);

}  // namespace ferrowind::uninstall
