#pragma once

#include <QString>

namespace ferrowind {

// Where the program's own files are found. A program folder (the build's
// app/ folder, or a copy of it) holds everything beside the executables; a
// system installation keeps the executables in <prefix>/bin, the data in
// <prefix>/share/ferrowind and the DVD plug-in in <prefix>/lib/<arch>/ferrowind.
enum class InstallKind { ProgramFolder, System };

struct ProgramLayout {
  InstallKind kind = InstallKind::ProgramFolder;
  QString programFolder;  // the executable's folder, "/" at the end
  QString dataFolder;     // format.dat, Help.html, Complete.wav, Load.gif
  QString oldFilmClip;    // the old-film effect's clip
  QString pluginFolder;   // libdvddec.so, and an ffmpeg of our own when one is shipped
};

// The layout around `programFolder`: a system installation when the folder
// holds no catalogue of its own but the installed data folder beside its
// prefix exists; a program folder otherwise (also when nothing is found, so
// that the missing catalogue is reported where the program looked).
ProgramLayout layoutAround(const QString& programFolder);

// The layout of the running program, computed anew at each call.
ProgramLayout programLayout();
QString dataFolder();
QString pluginFolder();
bool isSystemInstall();
// The id of the desktop entry that starts this program: the package's, or
// the one scripts/install.sh writes for a program folder.
QString desktopEntryId();

// Folders of the user's session (XDG base and user directories), read anew
// at each call. An unset or relative XDG variable counts as absent.
QString userConfigHome();                 // $XDG_CONFIG_HOME, else ~/.config
QString userVideosFolder();               // $XDG_VIDEOS_DIR, else user-dirs.dirs, else ~/Videos
QString userPicturesFolder();             // $XDG_PICTURES_DIR, else user-dirs.dirs, else ~/Pictures

// True when files can be created in `folder` now.
bool folderIsWritable(const QString& folder);

}  // namespace ferrowind
