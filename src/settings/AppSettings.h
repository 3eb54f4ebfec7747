#pragma once

#include "settings/IniFile.h"

#include <QString>

#include <functional>

namespace ferrowind {

// The keys of Se001.ini with their defaults. Nothing is cached: each call
// opens the file, so every change is visible at once.
namespace settings {

inline constexpr int kRecentSlotCount = 16;
inline constexpr int kEmptyRecentSlot = -1;
// The update manifest address a build uses when Se001.ini names none.
extern const char* const kDefaultUpdateUrl;

// Where Se001.ini lives, computed anew each time: beside the executable in a
// program folder that can be written; otherwise (a system installation, a
// read-only program folder) in $XDG_CONFIG_HOME/ferrowind/, where the program
// folder's own file, when there is one, is read until the first save.
struct SettingsLocation {
  QString path;
  QString seedPath;
  bool inConfigHome = false;
};
SettingsLocation settingsLocation();
QString settingsPath();
IniFile settingsFile();

// "<program folder>/<name>/" when that folder exists now, else the program folder.
QString folderDefault(const QString& folderName);
// The default output and snapshot folders: OutputVideo/ and OutputPicture/ of
// a writable program folder as above; otherwise "Ferrowind" in the user's
// video and picture folders, made when first asked for.
QString defaultOutputDir();
QString defaultSnapDir();

// A settings file that cannot be saved or read is told to the user once per
// session (the window and the command line each install a handler); the
// values asked for meanwhile are the defaults, and changes are lost.
struct SettingsProblem {
  enum class Kind { CannotSave, CannotRead };
  Kind kind = Kind::CannotSave;
  QString path;
  QString reason;
};
using SettingsProblemHandler = std::function<void(const SettingsProblem&)>;
// Installs the handler and starts a new session: each kind is told once again.
void setProblemHandler(SettingsProblemHandler handler);
// The sentence the user reads.
QString problemText(const SettingsProblem& problem);

// Setup
QString outputDir();
bool setOutputDir(const QString& folder);
QString snapDir();
bool setSnapDir(const QString& folder);
QString snapType();             // "JPEG" by default
bool snapIsJpeg();              // only the exact text "JPEG"
bool setSnapType(const QString& type);
QString lastStartDate();        // "YYYY-MM-DD", "2010-02-02" by default
bool setLastStartDate(const QString& date);
int startDayCount();
bool setStartDayCount(int count);
bool checkForUpdates();         // Updata
bool setCheckForUpdates(bool on);
int updateFrequency();          // Autoupdata 0..2
bool setUpdateFrequency(int value);
int threadMode();               // 0..5, Normal (3) by default
bool setThreadMode(int value);
int batchCount();               // 0..10, 0 = Auto
bool setBatchCount(int value);
bool playSound();
bool setPlaySound(bool on);
QString soundFile();            // Complete.wav beside the executable by default
bool setSoundFile(const QString& path);
QString updateUrl();            // UpdateURL, the manifest address; the build's address by default
bool setUpdateUrl(const QString& address);
bool loadDvdAllMovies();        // LoadDVDMode
bool setLoadDvdAllMovies(bool all);
bool loadDvdEpisodes();         // LoadDVDEpisodes: "Episodes" rather than LoadDVDMode's choice
bool setLoadDvdEpisodes(bool episodes);
int loadDvdMinLength();         // LoadDVDMinLength: seconds a title needs for "All Movies", 0 by default
bool setLoadDvdMinLength(int seconds);
bool loadDvdTipDone();          // LoadDVDTip
bool setLoadDvdTipDone(bool done);
bool mergeTipShown();           // Merge_Tip "1"
bool setMergeTipShown();

// ProFiles: indexes into the sorted catalogue of `profileCount` profiles; a
// stored index outside it counts as absent.
int defaultProfile(int profileCount);
bool setDefaultProfile(int index);
// Slot 1..16; -1 for an empty slot.
int recentProfile(int slot, int profileCount);
bool setRecentProfile(int slot, int index);

// LastClick
bool setLastClick(const QString& pageCaption, int profileIndex);

}  // namespace settings
}  // namespace ferrowind
