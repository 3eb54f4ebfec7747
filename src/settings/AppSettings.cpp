#include "settings/AppSettings.h"

#include "common/ProgramFolder.h"

#include <QFileInfo>

#include <algorithm>

namespace ferrowind::settings {

const char* const kDefaultUpdateUrl = FERROWIND_UPDATE_URL;

namespace {

const QString kSetup = QStringLiteral("Setup");
const QString kProFiles = QStringLiteral("ProFiles");
const QString kLastClick = QStringLiteral("LastClick");

// A stored number outside its range reads as the default, like one that does not parse.
int readRanged(const QString& section, const QString& key, int defaultValue, int low, int high) {
  const int value = settingsFile().readInteger(section, key, defaultValue);
  return value < low || value > high ? defaultValue : value;
}

}  // namespace

QString settingsPath() { return programFolder() + QStringLiteral("Se001.ini"); }
IniFile settingsFile() { return IniFile(settingsPath()); }

QString folderDefault(const QString& folderName) {
  const QString folder = programFolder() + folderName + QLatin1Char('/');
  return QFileInfo(folder).isDir() ? folder : programFolder();
}

QString outputDir() {
  return settingsFile().readString(kSetup, QStringLiteral("OutputDIR"), folderDefault(QStringLiteral("OutputVideo")));
}
bool setOutputDir(const QString& folder) { return settingsFile().writeString(kSetup, QStringLiteral("OutputDIR"), folder); }

QString snapDir() {
  return settingsFile().readString(kSetup, QStringLiteral("SnapDIR"), folderDefault(QStringLiteral("OutputPicture")));
}
bool setSnapDir(const QString& folder) { return settingsFile().writeString(kSetup, QStringLiteral("SnapDIR"), folder); }

QString snapType() { return settingsFile().readString(kSetup, QStringLiteral("Snap"), QStringLiteral("JPEG")); }
bool snapIsJpeg() { return snapType() == QLatin1String("JPEG"); }
bool setSnapType(const QString& type) { return settingsFile().writeString(kSetup, QStringLiteral("Snap"), type); }

QString lastStartDate() { return settingsFile().readString(kSetup, QStringLiteral("Date"), QStringLiteral("2010-02-02")); }
bool setLastStartDate(const QString& date) { return settingsFile().writeString(kSetup, QStringLiteral("Date"), date); }

int startDayCount() { return settingsFile().readInteger(kSetup, QStringLiteral("Date_count"), 0); }
bool setStartDayCount(int count) { return settingsFile().writeInteger(kSetup, QStringLiteral("Date_count"), count); }

bool checkForUpdates() { return settingsFile().readBool(kSetup, QStringLiteral("Updata"), true); }
bool setCheckForUpdates(bool on) { return settingsFile().writeBool(kSetup, QStringLiteral("Updata"), on); }

int updateFrequency() { return readRanged(kSetup, QStringLiteral("Autoupdata"), 1, 0, 2); }
bool setUpdateFrequency(int value) { return settingsFile().writeInteger(kSetup, QStringLiteral("Autoupdata"), value); }

int threadMode() { return readRanged(kSetup, QStringLiteral("ThreadMode"), 3, 0, 5); }
bool setThreadMode(int value) { return settingsFile().writeInteger(kSetup, QStringLiteral("ThreadMode"), value); }

int batchCount() { return readRanged(kSetup, QStringLiteral("BatchCount"), 0, 0, 10); }
bool setBatchCount(int value) { return settingsFile().writeInteger(kSetup, QStringLiteral("BatchCount"), value); }

bool playSound() { return settingsFile().readBool(kSetup, QStringLiteral("Sound"), true); }
bool setPlaySound(bool on) { return settingsFile().writeBool(kSetup, QStringLiteral("Sound"), on); }

QString soundFile() {
  return settingsFile().readString(kSetup, QStringLiteral("SoundFile"), programFolder() + QStringLiteral("Complete.wav"));
}
bool setSoundFile(const QString& path) { return settingsFile().writeString(kSetup, QStringLiteral("SoundFile"), path); }

QString updateUrl() {
  return settingsFile().readString(kSetup, QStringLiteral("UpdateURL"), QString::fromUtf8(kDefaultUpdateUrl));
}
bool setUpdateUrl(const QString& address) { return settingsFile().writeString(kSetup, QStringLiteral("UpdateURL"), address); }

bool loadDvdAllMovies() { return settingsFile().readBool(kSetup, QStringLiteral("LoadDVDMode"), true); }
bool setLoadDvdAllMovies(bool all) { return settingsFile().writeBool(kSetup, QStringLiteral("LoadDVDMode"), all); }

bool loadDvdEpisodes() { return settingsFile().readBool(kSetup, QStringLiteral("LoadDVDEpisodes"), false); }
bool setLoadDvdEpisodes(bool episodes) {
  return settingsFile().writeBool(kSetup, QStringLiteral("LoadDVDEpisodes"), episodes);
}

int loadDvdMinLength() {
  return std::max(0, settingsFile().readInteger(kSetup, QStringLiteral("LoadDVDMinLength"), 0));
}
bool setLoadDvdMinLength(int seconds) {
  return settingsFile().writeInteger(kSetup, QStringLiteral("LoadDVDMinLength"), std::max(0, seconds));
}

bool loadDvdTipDone() { return settingsFile().readBool(kSetup, QStringLiteral("LoadDVDTip"), false); }
bool setLoadDvdTipDone(bool done) { return settingsFile().writeBool(kSetup, QStringLiteral("LoadDVDTip"), done); }

bool mergeTipShown() {
  return settingsFile().readString(kSetup, QStringLiteral("Merge_Tip"), QStringLiteral("0")) == QLatin1String("1");
}
bool setMergeTipShown() { return settingsFile().writeString(kSetup, QStringLiteral("Merge_Tip"), QStringLiteral("1")); }

int defaultProfile(int profileCount) {
  const int index = settingsFile().readInteger(kProFiles, QStringLiteral("Default"), 0);
  return index >= 0 && index < profileCount ? index : 0;
}
bool setDefaultProfile(int index) { return settingsFile().writeInteger(kProFiles, QStringLiteral("Default"), index); }

int recentProfile(int slot, int profileCount) {
  if (slot < 1 || slot > kRecentSlotCount) return kEmptyRecentSlot;
  const int index = settingsFile().readInteger(kProFiles, QStringLiteral("Recent_%1").arg(slot), kEmptyRecentSlot);
  return index >= 0 && index < profileCount ? index : kEmptyRecentSlot;
}
bool setRecentProfile(int slot, int index) {
  if (slot < 1 || slot > kRecentSlotCount) return false;
  return settingsFile().writeInteger(kProFiles, QStringLiteral("Recent_%1").arg(slot), index);
}

bool setLastClick(const QString& pageCaption, int profileIndex) {
  IniFile file = settingsFile();
  return file.writeString(kLastClick, QStringLiteral("Root"), pageCaption) &&
         file.writeInteger(kLastClick, QStringLiteral("Subitem"), profileIndex);
}

}  // namespace ferrowind::settings
