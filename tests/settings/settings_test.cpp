/*
 * Checks how settings are read from Se001.ini, defaulted, written back and moved to the user's
 * folders, and how the INI text beneath them is edited. The fixture points the program folder and
 * the XDG folders at two temporary directories and collects reported problems. Tests then write
 * raw bytes and read them through the getters, or call setters and compare the bytes that result.
 * The folder override, the environment and the problem handler are shared by the whole process, so
 * they are set before the first settings call and reset after each test.
 */
#include "common/ProgramFolder.h"
#include "settings/AppSettings.h"
#include "settings/IniFile.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid() && m_home.isValid());
    // Has to come before any settings call, or the test would read and write beside the real
    // program.
    setProgramFolderOverride(m_dir.path());
    // These paths must be absolute: the system installation test shows that relative ones are
    // passed over.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home() + "config"));
    qputenv("XDG_VIDEOS_DIR", QFile::encodeName(home() + "Videos"));
    qputenv("XDG_PICTURES_DIR", QFile::encodeName(home() + "Pictures"));
    // The handler captures this fixture, so it must be removed before the fixture dies. Setting it
    // also starts a new session, which lets each test see a problem that an earlier one already
    // reported.
    settings::setProblemHandler([this](const settings::SettingsProblem& problem) { m_problems << problem; });
  }
  // Runs before the fixture's members are destroyed, so no report can reach a dead m_problems.
  void TearDown() override {
    setProgramFolderOverride(QString());
    settings::setProblemHandler({});
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_VIDEOS_DIR", "XDG_PICTURES_DIR"}) qunsetenv(name);
  }

  // Ends in a slash because the folder getters return their paths that way and are compared with
  // it directly.
  QString folder() const { return m_dir.path() + "/"; }
  // The user's own folders, apart from the program folder.
  QString home() const { return m_home.path() + "/"; }
  QString userIniPath() const { return home() + "config/ferrowind/Se001.ini"; }
  QString iniPath() const { return folder() + "Se001.ini"; }
  // A file that cannot be opened gives empty bytes, the same as an empty file.
  QByteArray iniBytes() const {
    QFile f(iniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir m_dir;
  QTemporaryDir m_home;
  // Holds the reports in order of arrival; its size shows how often the user would have been told.
  QList<settings::SettingsProblem> m_problems;
};

TEST_F(SettingsTest, MissingFileGivesEveryDefaultAndWritesNothing) {
  EXPECT_EQ(settings::outputDir(), folder());
  EXPECT_EQ(settings::snapDir(), folder());
  EXPECT_EQ(settings::snapType(), "JPEG");
  EXPECT_TRUE(settings::snapIsJpeg());
  EXPECT_EQ(settings::lastStartDate(), "2010-02-02");
  EXPECT_EQ(settings::startDayCount(), 0);
  EXPECT_TRUE(settings::checkForUpdates());
  EXPECT_EQ(settings::updateFrequency(), 1);
  EXPECT_EQ(settings::threadMode(), 3);
  EXPECT_EQ(settings::batchCount(), 0);
  EXPECT_TRUE(settings::playSound());
  EXPECT_EQ(settings::soundFile(), folder() + "Complete.wav");
  EXPECT_TRUE(settings::loadDvdAllMovies());
  EXPECT_FALSE(settings::loadDvdTipDone());
  EXPECT_FALSE(settings::mergeTipShown());
  EXPECT_EQ(settings::defaultProfile(10), 0);
  // The second argument is the number of profiles in the catalogue. Slots count from 1, and -1
  // means an empty slot.
  for (int slot = 1; slot <= 16; ++slot) EXPECT_EQ(settings::recentProfile(slot, 10), -1);
  // Reading must not create the file, even after every getter has fallen back to its default.
  EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(SettingsTest, FolderDefaultsFollowTheFoldersAtEachRead) {
  EXPECT_EQ(settings::outputDir(), folder());
  ASSERT_TRUE(QDir(folder()).mkdir("OutputVideo"));
  ASSERT_TRUE(QDir(folder()).mkdir("OutputPicture"));
  // The folder appeared between two reads and is picked up at once, so the default cannot be
  // cached.
  EXPECT_EQ(settings::outputDir(), folder() + "OutputVideo/");
  EXPECT_EQ(settings::snapDir(), folder() + "OutputPicture/");
  ASSERT_TRUE(QDir(folder()).rmdir("OutputVideo"));
  EXPECT_EQ(settings::outputDir(), folder());
  // A plain file of that name is no folder.
  ASSERT_TRUE(testmedia::writeFile(folder() + "OutputVideo", "x"));
  EXPECT_EQ(settings::outputDir(), folder());
  // A stored value wins over the default.
  ASSERT_TRUE(settings::setOutputDir("/tmp/converted/"));
  EXPECT_EQ(settings::outputDir(), "/tmp/converted/");
}

TEST_F(SettingsTest, WritesRoundTripAndAreSeenByTheNextRead) {
  ASSERT_TRUE(settings::setSnapType("BMP"));
  ASSERT_TRUE(settings::setStartDayCount(5));
  ASSERT_TRUE(settings::setCheckForUpdates(false));
  ASSERT_TRUE(settings::setThreadMode(0));
  ASSERT_TRUE(settings::setBatchCount(10));
  ASSERT_TRUE(settings::setDefaultProfile(7));
  ASSERT_TRUE(settings::setRecentProfile(16, 3));
  ASSERT_TRUE(settings::setMergeTipShown());
  ASSERT_TRUE(settings::setLastClick("Video", 42));
  ASSERT_TRUE(settings::setSoundFile(QString::fromUtf8("/home/zoë/ding.wav")));
  EXPECT_FALSE(settings::snapIsJpeg());
  EXPECT_EQ(settings::startDayCount(), 5);
  EXPECT_FALSE(settings::checkForUpdates());
  EXPECT_EQ(settings::threadMode(), 0);
  EXPECT_EQ(settings::batchCount(), 10);
  EXPECT_EQ(settings::defaultProfile(10), 7);
  EXPECT_EQ(settings::recentProfile(16, 10), 3);
  EXPECT_TRUE(settings::mergeTipShown());
  EXPECT_EQ(settings::soundFile(), QString::fromUtf8("/home/zoë/ding.wav"));
  const QByteArray bytes = iniBytes();
  EXPECT_TRUE(bytes.contains("[Setup]"));
  // The key is spelled like this in the file; with another spelling, values already stored would
  // no longer be found.
  EXPECT_TRUE(bytes.contains("Updata=0"));
  EXPECT_TRUE(bytes.contains("[ProFiles]"));
  EXPECT_TRUE(bytes.contains("Recent_16=3"));
  // A file created from nothing gets CRLF line ends, and the two values of one click land next to
  // each other in their own section.
  EXPECT_TRUE(bytes.contains("[LastClick]\r\nRoot=Video\r\nSubitem=42"));
}

// Any number but 0 turns the sound on, even -1, while text such as "x" gives the default, on. Snap
// is compared with case after outer blanks are cut, and an empty value is not JPEG. A thread mode
// too large for 32 bits falls back to 3 like any other out of range.
TEST_F(SettingsTest, StoredValuesAreReadAsTheirTypesSay) {
  const struct {
    const char* line;
    int threadMode;
    bool sound;
    bool jpeg;
  } cases[] = {
      {"ThreadMode=1\nSound=1\nSnap=JPEG", 1, true, true},
      {"ThreadMode= 2 \nSound=7\nSnap=jpeg", 2, true, false},   // lower case is BMP
      {"ThreadMode=abc\nSound=-1\nSnap=BMP", 3, true, false},   // no number: default
      {"ThreadMode=9\nSound=0\nSnap=", 3, false, false},        // out of range: default
      {"ThreadMode=99999999999\nSound=x\nSnap=JPEG ", 3, true, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(testmedia::writeFile(iniPath(), QByteArray("[Setup]\n") + c.line + "\n"));
    EXPECT_EQ(settings::threadMode(), c.threadMode) << c.line;
    EXPECT_EQ(settings::playSound(), c.sound) << c.line;
    EXPECT_EQ(settings::snapIsJpeg(), c.jpeg) << c.line;
  }
}

TEST_F(SettingsTest, ProfileIndexesOutsideTheCatalogueCountAsAbsent) {
  // Valid indexes run from 0 to the count less one. Default=12 is therefore refused for 10
  // profiles but accepted for 13, and Recent_3=10 is just one too high for 10. Slot 17 does not
  // exist and reads as empty.
  ASSERT_TRUE(testmedia::writeFile(iniPath(),
                                   "[ProFiles]\nDefault=12\nRecent_1=-1\nRecent_2=4\nRecent_3=10\nRecent_4=-7\n"));
  EXPECT_EQ(settings::defaultProfile(10), 0);
  EXPECT_EQ(settings::defaultProfile(13), 12);
  EXPECT_EQ(settings::recentProfile(1, 10), -1);
  EXPECT_EQ(settings::recentProfile(2, 10), 4);
  EXPECT_EQ(settings::recentProfile(3, 10), -1);
  EXPECT_EQ(settings::recentProfile(4, 10), -1);
  EXPECT_EQ(settings::recentProfile(17, 10), -1);
}

TEST_F(SettingsTest, DamagedFilesReadAsDefaultsAndWritesKeepEverythingElse) {
  QByteArray junk("garbage line without equals\r\n\x01\x02\xff\xfe binary\r\n[Setup]\r\n"
                  "=no key\r\nBatchCount=\x80\x81\r\nOutputDIR=/videos/out/\r\n; comment\r\n"
                  "[Other]\r\nKeep=me\r\n[ProFiles]\r\nDefault=2\r\n");
  // The zero byte is appended separately, since building a QByteArray from a C string stops at the
  // first zero.
  junk.append('\0').append("tail\r\n");
  ASSERT_TRUE(testmedia::writeFile(iniPath(), junk));
  EXPECT_EQ(settings::batchCount(), 0);
  EXPECT_EQ(settings::outputDir(), "/videos/out/");
  EXPECT_EQ(settings::defaultProfile(5), 2);

  ASSERT_TRUE(settings::setBatchCount(4));
  ASSERT_TRUE(settings::setLoadDvdTipDone(true));
  const QByteArray after = iniBytes();
  // Two replacements on the original bytes describe the whole expected change, so the comparison
  // also covers the junk, the comment and the zero byte. The new key goes after the last line of
  // [Setup], ahead of [Other].
  QByteArray expected = junk;
  expected.replace("BatchCount=\x80\x81\r\n", "BatchCount=4\r\n");
  expected.replace("; comment\r\n", "; comment\r\nLoadDVDTip=1\r\n");
  EXPECT_EQ(after, expected);
  EXPECT_EQ(settings::batchCount(), 4);
  EXPECT_TRUE(settings::loadDvdTipDone());
  // Section and key are found whatever their case: the file has [Other] and Keep.
  EXPECT_EQ(IniFile(iniPath()).readString("other", "KEEP", ""), "me");
  // No temporary file is left behind.
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Se001.ini"});
}

TEST_F(SettingsTest, AValueCannotAddLinesToTheFile) {
  // With its line breaks kept, this value would open a [ProFiles] section and make the default
  // profile 5. They are removed and the remaining text is joined.
  ASSERT_TRUE(settings::setOutputDir("/a\n[ProFiles]\nDefault=5\r\n"));
  EXPECT_EQ(settings::defaultProfile(10), 0);
  EXPECT_EQ(settings::outputDir(), "/a[ProFiles]Default=5");
}

TEST_F(SettingsTest, AReadOnlyProgramFolderKeepsTheSettingsInTheUsersConfigFolder) {
  // A process that may override permissions, as root can, would write into the folder regardless
  // and the test would prove nothing.
  ASSERT_TRUE(testmedia::withoutPermissionOverride());
  const QByteArray before = "[Setup]\r\nSound=0\r\nOutputDIR=/videos/\r\n";
  ASSERT_TRUE(testmedia::writeFile(iniPath(), before));
  // In a writable program folder this would be the default output folder; here it must be passed
  // over.
  ASSERT_TRUE(QDir(folder()).mkdir("OutputVideo"));
  ASSERT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
  // Until the first save the program folder's file is what is read.
  const settings::SettingsLocation where = settings::settingsLocation();
  const bool soundBefore = settings::playSound();
  // The first save creates the user's file from the program folder's values, and the second
  // changes the file that now exists.
  const bool written = settings::setPlaySound(true) && settings::setBatchCount(4);
  const bool soundAfter = settings::playSound();
  const QString defaultOutput = settings::defaultOutputDir();
  const QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  // Write permission returns before the first check, because a failed ASSERT leaves the test at
  // once and the temporary folder could then not be removed.
  QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  EXPECT_EQ(where.path, userIniPath());
  EXPECT_EQ(where.seedPath, iniPath());
  EXPECT_FALSE(soundBefore);
  EXPECT_TRUE(written);
  EXPECT_TRUE(soundAfter);
  EXPECT_TRUE(m_problems.isEmpty());
  // The first save carried the program folder's values over; its file is untouched.
  QFile user(userIniPath());
  ASSERT_TRUE(user.open(QIODevice::ReadOnly));
  // Sound is changed in place, OutputDIR is carried over and BatchCount is added at the end of the
  // section.
  EXPECT_EQ(user.readAll(), "[Setup]\r\nSound=1\r\nOutputDIR=/videos/\r\nBatchCount=4\r\n");
  EXPECT_EQ(iniBytes(), before);
  EXPECT_EQ(left, QStringList{"Se001.ini"});
  // Nothing can be written into the program folder, so new files go to the user's videos.
  EXPECT_EQ(defaultOutput, home() + "Videos/Ferrowind/");
  // Nothing in the test made this folder, so asking for the default has created it.
  EXPECT_TRUE(QFileInfo(defaultOutput).isDir());
}

TEST_F(SettingsTest, ASettingsFileThatCannotBeKeptIsToldOncePerSessionWithItsPlace) {
  ASSERT_TRUE(testmedia::withoutPermissionOverride());
  const QByteArray before = "[Setup]\r\nSound=0\r\n";
  ASSERT_TRUE(testmedia::writeFile(iniPath(), before));
  // Only the file is read-only here; its folder stays writable. Replacing the file by a rename
  // would succeed, yet the save has to be refused, and the settings do not move to the user's
  // folder.
  ASSERT_TRUE(QFile::setPermissions(iniPath(), QFile::ReadOwner));
  const bool first = settings::setPlaySound(true);
  const bool second = settings::setBatchCount(3);
  QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(iniBytes(), before);
  // Two saves failed but only one report came.
  ASSERT_EQ(m_problems.size(), 1);
  EXPECT_EQ(m_problems[0].kind, settings::SettingsProblem::Kind::CannotSave);
  EXPECT_EQ(m_problems[0].path, iniPath());
  EXPECT_TRUE(settings::problemText(m_problems[0]).startsWith("The settings cannot be saved to " + iniPath()))
      << settings::problemText(m_problems[0]).toStdString();

  // A file over the reader's limit: its values cannot be read, and it is never replaced.
  QByteArray huge(5 * 1024 * 1024, 'x');
  // BatchCount=7 stands at the very start, so reading 0 shows that the file is refused whole
  // rather than read up to the limit.
  huge.prepend("[Setup]\nBatchCount=7\n");
  ASSERT_TRUE(testmedia::writeFile(iniPath(), huge));
  EXPECT_EQ(settings::batchCount(), 0);
  EXPECT_EQ(settings::threadMode(), 3);
  EXPECT_FALSE(settings::setThreadMode(1));
  // Reported although CannotSave was already told in this session: another kind of problem counts
  // by itself.
  ASSERT_EQ(m_problems.size(), 2);
  EXPECT_EQ(m_problems[1].kind, settings::SettingsProblem::Kind::CannotRead);
  EXPECT_EQ(m_problems[1].path, iniPath());
  EXPECT_EQ(QFileInfo(iniPath()).size(), huge.size());

  // A new session tells again.
  settings::setProblemHandler([this](const settings::SettingsProblem& problem) { m_problems << problem; });
  // The same failure as before is told once more, because setting the handler forgot the earlier
  // reports.
  EXPECT_FALSE(settings::setThreadMode(1));
  EXPECT_EQ(m_problems.size(), 3);
}

TEST_F(SettingsTest, ASystemInstallationKeepsSettingsAndFilesInTheUsersFolders) {
  // <prefix>/bin holds the programs, <prefix>/share/ferrowind the data.
  const QString prefix = folder() + "usr/";
  ASSERT_TRUE(QDir().mkpath(prefix + "bin") && QDir().mkpath(prefix + "share/ferrowind"));
  ASSERT_TRUE(testmedia::writeFile(prefix + "share/ferrowind/format.dat", "x"));
  // Replaces the folder set in SetUp. This bin folder is writable, so the user's folders are
  // chosen for the layout and not for lack of permission.
  setProgramFolderOverride(prefix + "bin");
  EXPECT_EQ(settings::settingsPath(), userIniPath());
  // There is no file beside the programs whose values a first save could carry over.
  EXPECT_TRUE(settings::settingsLocation().seedPath.isEmpty());
  EXPECT_EQ(settings::soundFile(), prefix + "share/ferrowind/Complete.wav");
  EXPECT_EQ(settings::outputDir(), home() + "Videos/Ferrowind/");
  EXPECT_EQ(settings::snapDir(), home() + "Pictures/Ferrowind/");
  EXPECT_TRUE(QFileInfo(home() + "Pictures/Ferrowind").isDir());
  ASSERT_TRUE(settings::setThreadMode(1));
  EXPECT_EQ(settings::threadMode(), 1);
  EXPECT_TRUE(QFileInfo::exists(userIniPath()));
  EXPECT_FALSE(QFileInfo::exists(prefix + "bin/Se001.ini"));

  // Without XDG variables the folders under the home folder are used.
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_VIDEOS_DIR", "XDG_PICTURES_DIR"}) qputenv(name, "relative/path");
  // HOME is put back right after the one call that needs it, since TearDown only resets the XDG
  // variables.
  const QByteArray realHome = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home() + "user"));
  const QString path = settings::settingsPath();
  qputenv("HOME", realHome);
  EXPECT_EQ(path, home() + "user/.config/ferrowind/Se001.ini");
}

TEST(IniText, SetValueAddsSectionsAndKeys) {
  // New lines take the line end the text already uses, and CRLF when it has none. A key goes after
  // the section's last filled line, before the blank ones; a new section is set off by a blank
  // line. Names match in any case, and of two equal sections only the first is changed.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "[S]\r\nK=v\r\n"},
      {"[S]\nA=1\n", "[S]\nA=1\nK=v\n"},
      {"[S]\nA=1\n\n[T]\nB=2\n", "[S]\nA=1\nK=v\n\n[T]\nB=2\n"},
      {"[T]\nB=2", "[T]\nB=2\n\n[S]\nK=v\n"},
      {"[s]\nk = old \n", "[s]\nK=v\n"},
      {"[S]\nK=1\n[S]\nK=2\n", "[S]\nK=v\n[S]\nK=2\n"},
      // A file ending in a lone "\r": the key must not join that last line.
      {"\r", "\r\n[S]\r\nK=v\r\n"},
      {"[S]\r", "[S]\r\nK=v\r\n"},
      {"[S]\nA=1\r", "[S]\nA=1\r\nK=v\n"},
  };
  for (const auto& c : cases) {
    const QByteArray after = ini::setValue(c.before, "S", "K", "v");
    EXPECT_EQ(after, QByteArray(c.after)) << c.before;
    // Reading must pick the same section that writing changed, which matters where [S] occurs
    // twice.
    EXPECT_EQ(ini::findValue(after, "S", "K"), "v") << c.before;
  }
}

}  // namespace
