/*
 * Getters for stored settings open the ini file anew through reader() and fall back to a default,
 * while the setters write through save(), which changes one key at a time. Both sides ask
 * settingsLocation() again on each call, so they agree on the file as long as the layout and the
 * writability of the program folder stay the same. A failure ends in tell(), which passes each
 * kind of problem to the installed handler once. The handler and its two flags are the only state
 * kept between calls.
 */
#include "settings/AppSettings.h"

#include "common/ProgramFolder.h"
#include "common/ProgramLayout.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ferrowind::settings {

const char* const kDefaultUpdateUrl = FERROWIND_UPDATE_URL;

namespace {

const QString kSetup = QStringLiteral("Setup");
const QString kProFiles = QStringLiteral("ProFiles");
const QString kLastClick = QStringLiteral("LastClick");

const QString kFileName = QStringLiteral("Se001.ini");

// Handler and flags share one object, so assigning a fresh one in setProblemHandler() also arms
// both reports again.
struct ProblemReports {
  SettingsProblemHandler handler;
  bool saveTold = false;
  bool readTold = false;
};

// Built on first use, so it can be reached even by code that runs before main().
ProblemReports& problemReports() {
  static ProblemReports reports;
  return reports;
}

void tell(SettingsProblem::Kind kind, const QString& path, const QString& reason) {
  ProblemReports& reports = problemReports();
  bool& told = kind == SettingsProblem::Kind::CannotSave ? reports.saveTold : reports.readTold;
  // Before anyone listens (early reads at start) nothing counts as told.
  if (told || !reports.handler) return;
  // Set before the call: a handler that itself saves a setting could otherwise fail, come back
  // here and be called again without end.
  told = true;
  reports.handler(SettingsProblem{kind, path, reason});
}

// A writable program folder keeps its own files; anything else is kept in
// the user's folders.
bool keptInProgramFolder(const ProgramLayout& layout) {
  return layout.kind == InstallKind::ProgramFolder && folderIsWritable(layout.programFolder);
}

// The file to read, after telling once when it exists but cannot be read.
IniFile reader() {
  IniFile file = settingsFile();
  // readable() opens the file one more time, so the check is skipped once the problem is told or
  // while nobody listens. The IniFile is returned in either case; when it cannot be read, its
  // reads give the defaults.
  if (problemReports().handler && !problemReports().readTold) {
    QString why;
    if (!file.readable(&why)) tell(SettingsProblem::Kind::CannotRead, file.path(), why);
  }
  return file;
}

bool save(const QString& section, const QString& key, const QString& value) {
  const SettingsLocation where = settingsLocation();
  // QSaveFile does not create folders, so the config folder has to exist before the write. The
  // result of mkpath() needs no check here, because the write then fails too and is told below.
  if (where.inConfigHome) QDir().mkpath(QFileInfo(where.path).absolutePath());
  IniFile file(where.path, where.seedPath);
  if (file.writeString(section, key, value)) return true;
  tell(SettingsProblem::Kind::CannotSave, where.path, file.lastError());
  return false;
}
bool save(const QString& section, const QString& key, int value) { return save(section, key, QString::number(value)); }
// Text has to be passed to save() as a QString: a plain character literal converts to bool before
// it converts to QString, so it would land in this overload and store "1".
bool save(const QString& section, const QString& key, bool value) {
  return save(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// A stored number outside its range reads as the default, like one that does not parse.
int readRanged(const QString& section, const QString& key, int defaultValue, int low, int high) {
  const int value = reader().readInteger(section, key, defaultValue);
  // Not clamped to the nearest bound: ThreadMode=7 with the range 0 to 5 reads as the default 3,
  // not as 5. The bounds themselves are accepted.
  return value < low || value > high ? defaultValue : value;
}

// Asking for this default has a side effect, as the folder is created here. The path is returned
// even when that fails, so a caller cannot take the folder's existence for granted.
QString userFolderDefault(const QString& userFolder) {
  const QString folder = withTrailingSeparator(userFolder) + QStringLiteral("Ferrowind/");
  QDir().mkpath(folder);
  return folder;
}

}  // namespace

// There are three outcomes. A writable program folder gives its own file and no seed; a read-only
// one gives the config path with the folder's file as seed; any other kind of installation gives
// the config path alone.
SettingsLocation settingsLocation() {
  const ProgramLayout layout = programLayout();
  // The name is joined without a separator, so programFolder has to end in one; folderDefault()
  // relies on the same.
  if (keptInProgramFolder(layout)) return SettingsLocation{layout.programFolder + kFileName, QString(), false};
  SettingsLocation location;
  location.path = userConfigHome() + QStringLiteral("/ferrowind/") + kFileName;
  location.inConfigHome = true;
  if (layout.kind == InstallKind::ProgramFolder) location.seedPath = layout.programFolder + kFileName;
  return location;
}

QString settingsPath() { return settingsLocation().path; }
IniFile settingsFile() {
  SettingsLocation where = settingsLocation();
  return IniFile(std::move(where.path), std::move(where.seedPath));
}

// An empty handler is allowed and silences the reports, because tell() and reader() test for it
// first.
void setProblemHandler(SettingsProblemHandler handler) {
  problemReports() = ProblemReports{std::move(handler)};
}

QString problemText(const SettingsProblem& problem) {
  const QString reason = problem.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(problem.reason);
  if (problem.kind == SettingsProblem::Kind::CannotRead) {
    // Both texts go into one arg() call, which fills the places in a single pass. With two chained
    // calls, a "%2" inside the path would be taken for a place to fill.
    return QStringLiteral("The settings cannot be read from %1%2. The default settings are used.")
        .arg(problem.path, reason);
  }
  return QStringLiteral("The settings cannot be saved to %1%2. Changes to the settings are lost when the program ends.")
      .arg(problem.path, reason);
}

QString folderDefault(const QString& folderName) {
  const QString folder = programFolder() + folderName + QLatin1Char('/');
  return QFileInfo(folder).isDir() ? folder : programFolder();
}

QString defaultOutputDir() {
  if (keptInProgramFolder(programLayout())) return folderDefault(QStringLiteral("OutputVideo"));
  return userFolderDefault(userVideosFolder());
}

QString defaultSnapDir() {
  if (keptInProgramFolder(programLayout())) return folderDefault(QStringLiteral("OutputPicture"));
  return userFolderDefault(userPicturesFolder());
}

// The default is an argument and so is worked out before the file is read. Outside a writable
// program folder, this call therefore makes the user's Ferrowind folder even when OutputDIR is
// stored; snapDir() does the same for pictures.
QString outputDir() { return reader().readString(kSetup, QStringLiteral("OutputDIR"), defaultOutputDir()); }
bool setOutputDir(const QString& folder) { return save(kSetup, QStringLiteral("OutputDIR"), folder); }

QString snapDir() { return reader().readString(kSetup, QStringLiteral("SnapDIR"), defaultSnapDir()); }
bool setSnapDir(const QString& folder) { return save(kSetup, QStringLiteral("SnapDIR"), folder); }

QString snapType() { return reader().readString(kSetup, QStringLiteral("Snap"), QStringLiteral("JPEG")); }
bool snapIsJpeg() { return snapType() == QLatin1String("JPEG"); }
bool setSnapType(const QString& type) { return save(kSetup, QStringLiteral("Snap"), type); }

QString lastStartDate() { return reader().readString(kSetup, QStringLiteral("Date"), QStringLiteral("2010-02-02")); }
bool setLastStartDate(const QString& date) { return save(kSetup, QStringLiteral("Date"), date); }

int startDayCount() { return reader().readInteger(kSetup, QStringLiteral("Date_count"), 0); }
bool setStartDayCount(int count) { return save(kSetup, QStringLiteral("Date_count"), count); }

bool checkForUpdates() { return reader().readBool(kSetup, QStringLiteral("Updata"), true); }
bool setCheckForUpdates(bool on) { return save(kSetup, QStringLiteral("Updata"), on); }

int updateFrequency() { return readRanged(kSetup, QStringLiteral("Autoupdata"), 1, 0, 2); }
bool setUpdateFrequency(int value) { return save(kSetup, QStringLiteral("Autoupdata"), value); }

int threadMode() { return readRanged(kSetup, QStringLiteral("ThreadMode"), 3, 0, 5); }
bool setThreadMode(int value) { return save(kSetup, QStringLiteral("ThreadMode"), value); }

int batchCount() { return readRanged(kSetup, QStringLiteral("BatchCount"), 0, 0, 10); }
bool setBatchCount(int value) { return save(kSetup, QStringLiteral("BatchCount"), value); }

bool playSound() { return reader().readBool(kSetup, QStringLiteral("Sound"), true); }
bool setPlaySound(bool on) { return save(kSetup, QStringLiteral("Sound"), on); }

QString soundFile() {
  return reader().readString(kSetup, QStringLiteral("SoundFile"), dataFolder() + QStringLiteral("Complete.wav"));
}
bool setSoundFile(const QString& path) { return save(kSetup, QStringLiteral("SoundFile"), path); }

QString updateUrl() {
  return reader().readString(kSetup, QStringLiteral("UpdateURL"), QString::fromUtf8(kDefaultUpdateUrl));
}
bool setUpdateUrl(const QString& address) { return save(kSetup, QStringLiteral("UpdateURL"), address); }

bool loadDvdAllMovies() { return reader().readBool(kSetup, QStringLiteral("LoadDVDMode"), true); }
bool setLoadDvdAllMovies(bool all) { return save(kSetup, QStringLiteral("LoadDVDMode"), all); }

bool loadDvdEpisodes() { return reader().readBool(kSetup, QStringLiteral("LoadDVDEpisodes"), false); }
bool setLoadDvdEpisodes(bool episodes) {
  return save(kSetup, QStringLiteral("LoadDVDEpisodes"), episodes);
}

// Negative lengths are cut off on both ways: a stored -30 reads as 0, and setting -30 stores 0.
int loadDvdMinLength() {
  return std::max(0, reader().readInteger(kSetup, QStringLiteral("LoadDVDMinLength"), 0));
}
bool setLoadDvdMinLength(int seconds) {
  return save(kSetup, QStringLiteral("LoadDVDMinLength"), std::max(0, seconds));
}

bool loadDvdTipDone() { return reader().readBool(kSetup, QStringLiteral("LoadDVDTip"), false); }
bool setLoadDvdTipDone(bool done) { return save(kSetup, QStringLiteral("LoadDVDTip"), done); }

// Compared as text, unlike the readBool() settings: "2" or "01" counts as not shown.
bool mergeTipShown() {
  return reader().readString(kSetup, QStringLiteral("Merge_Tip"), QStringLiteral("0")) == QLatin1String("1");
}
bool setMergeTipShown() { return save(kSetup, QStringLiteral("Merge_Tip"), QStringLiteral("1")); }

// With a profileCount of 0 this still returns 0, so an empty catalogue has to be ruled out before
// the result is used as an index.
int defaultProfile(int profileCount) {
  const int index = reader().readInteger(kProFiles, QStringLiteral("Default"), 0);
  return index >= 0 && index < profileCount ? index : 0;
}
bool setDefaultProfile(int index) { return save(kProFiles, QStringLiteral("Default"), index); }

int recentProfile(int slot, int profileCount) {
  if (slot < 1 || slot > kRecentSlotCount) return kEmptyRecentSlot;
  const int index = reader().readInteger(kProFiles, QStringLiteral("Recent_%1").arg(slot), kEmptyRecentSlot);
  return index >= 0 && index < profileCount ? index : kEmptyRecentSlot;
}
// A slot outside the range gives false without touching the file or telling the user. The index is
// stored unchecked; kEmptyRecentSlot can be stored to empty a slot, since recentProfile() reads a
// negative index as empty.
bool setRecentProfile(int slot, int index) {
  if (slot < 1 || slot > kRecentSlotCount) return false;
  return save(kProFiles, QStringLiteral("Recent_%1").arg(slot), index);
}

bool setLastClick(const QString& pageCaption, int profileIndex) {
  // These are two separate rewrites of the file. If the first fails, the second is not tried; if
  // only the second fails, the new Root stays beside the old Subitem.
  return save(kLastClick, QStringLiteral("Root"), pageCaption) && save(kLastClick, QStringLiteral("Subitem"), profileIndex);
}

}  // namespace ferrowind::settings
