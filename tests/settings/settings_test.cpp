/*
 * Checks the stored program settings at two levels: the typed readers and writers in the settings
 * namespace, and the ini text functions under them. The fixture points the program folder at a
 * temporary one, so the settings calls work on a single file there, which the tests also write and
 * read as raw bytes. Readers are expected to look at the file on each call and to fall back to a
 * default when a value is missing or unusable. Writers must change one value, keep all other bytes
 * and report failure through their result.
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
    ASSERT_TRUE(m_dir.isValid());
    setProgramFolderOverride(m_dir.path());
  }
  // Clears the override while the temporary folder still exists, so later tests do not inherit a
  // path that is about to be deleted.
  void TearDown() override { setProgramFolderOverride(QString()); }

  QString folder() const { return m_dir.path() + "/"; }
  QString iniPath() const { return folder() + "Se001.ini"; }
  // An unreadable or absent file gives an empty array, which then fails the byte comparisons.
  QByteArray iniBytes() const {
    QFile f(iniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir m_dir;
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
  for (int slot = 1; slot <= 16; ++slot) EXPECT_EQ(settings::recentProfile(slot, 10), -1);
  // Reading defaults must not create the file.
  EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(SettingsTest, FolderDefaultsFollowTheFoldersAtEachRead) {
  EXPECT_EQ(settings::outputDir(), folder());
  // The default folders are looked up again at each call: creating OutputVideo changes the answer
  // at once, and removing it changes it back.
  ASSERT_TRUE(QDir(folder()).mkdir("OutputVideo"));
  ASSERT_TRUE(QDir(folder()).mkdir("OutputPicture"));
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
  // The name outside ASCII checks that the text survives being stored as bytes and read back.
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
  EXPECT_TRUE(bytes.contains("Updata=0"));
  EXPECT_TRUE(bytes.contains("[ProFiles]"));
  EXPECT_TRUE(bytes.contains("Recent_16=3"));
  // A new file gets "\r\n" line ends, and the keys of a section follow the order in which they
  // were written.
  EXPECT_TRUE(bytes.contains("[LastClick]\r\nRoot=Video\r\nSubitem=42"));
}

// Blanks around a value are ignored, so " 2 " is 2 and "JPEG " still counts. For the sound, 0
// means off, other numbers such as 7 and -1 mean on, and text that is no number gives the default,
// on. 99999999999 does not fit in 32 bits and falls back to thread mode 3.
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

// An index is valid from 0 to one below the catalogue size passed in. The stored 12 is rejected
// for 10 profiles but accepted for 13, and Recent_3=10 is the first value past the end. Slot 17
// does not exist and reads as empty.
TEST_F(SettingsTest, ProfileIndexesOutsideTheCatalogueCountAsAbsent) {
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
  // The zero byte is appended separately because building a QByteArray from a literal stops at the
  // first one.
  junk.append('\0').append("tail\r\n");
  ASSERT_TRUE(testmedia::writeFile(iniPath(), junk));
  EXPECT_EQ(settings::batchCount(), 0);
  EXPECT_EQ(settings::outputDir(), "/videos/out/");
  EXPECT_EQ(settings::defaultProfile(5), 2);

  ASSERT_TRUE(settings::setBatchCount(4));
  ASSERT_TRUE(settings::setLoadDvdTipDone(true));
  const QByteArray after = iniBytes();
  QByteArray expected = junk;
  expected.replace("BatchCount=\x80\x81\r\n", "BatchCount=4\r\n");
  // The new key goes behind the last line of [Setup], here a comment, and before [Other]. The
  // invalid bytes, the line without a key and the zero byte have to come through unchanged.
  expected.replace("; comment\r\n", "; comment\r\nLoadDVDTip=1\r\n");
  EXPECT_EQ(after, expected);
  EXPECT_EQ(settings::batchCount(), 4);
  EXPECT_TRUE(settings::loadDvdTipDone());
  EXPECT_EQ(IniFile(iniPath()).readString("other", "KEEP", ""), "me");
  // No temporary file is left behind.
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Se001.ini"});
}

TEST_F(SettingsTest, AValueCannotAddLinesToTheFile) {
  ASSERT_TRUE(settings::setOutputDir("/a\n[ProFiles]\nDefault=5\r\n"));
  // Line breaks are removed from the value before it is stored. If they were kept, the text would
  // open a [ProFiles] section and this read would return 5.
  EXPECT_EQ(settings::defaultProfile(10), 0);
  EXPECT_EQ(settings::outputDir(), "/a[ProFiles]Default=5");
}

TEST_F(SettingsTest, AnUnwritableFolderFailsTheWriteAndKeepsTheFile) {
  // The test relies on the folder's permission bits being obeyed, so it stops here if this returns
  // false.
  ASSERT_TRUE(testmedia::withoutPermissionOverride());
  const QByteArray before = "[Setup]\r\nSound=0\r\nOutputDir=/videos/\r\n";
  ASSERT_TRUE(testmedia::writeFile(iniPath(), before));
  // The file itself stays writable: only a write in place could change it.
  ASSERT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
  const bool written = settings::setPlaySound(true);
  const bool outputWritten = settings::setOutputDir("/elsewhere/");
  const QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  // Write permission is restored before the checks, since the temporary folder could not be
  // emptied without it. The results were gathered while the folder was still locked.
  QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_FALSE(written);
  EXPECT_FALSE(outputWritten);
  EXPECT_EQ(iniBytes(), before);
  EXPECT_EQ(left, QStringList{"Se001.ini"});
  EXPECT_FALSE(settings::playSound());
  EXPECT_EQ(settings::outputDir(), "/videos/");

  // A missing program folder fails the same way.
  setProgramFolderOverride(folder() + "missing-folder");
  EXPECT_FALSE(settings::setPlaySound(true));
  EXPECT_FALSE(QFileInfo::exists(folder() + "missing-folder"));
}

// An existing key is replaced at its first occurrence only. A new key goes after the last filled
// line of its section, ahead of the blank line before [T], and a new section is set off by a blank
// line. Added lines use the file's own line ends, or "\r\n" if it has none, and an unfinished last
// line is completed first.
TEST(IniText, SetValueAddsSectionsAndKeys) {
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
    // Reading back must find the same occurrence that was written, which matters in the case with
    // two [S] sections.
    EXPECT_EQ(ini::findValue(after, "S", "K"), "v") << c.before;
  }
}

}  // namespace
