/*
 * Checks the update logic without a network: manifest text is parsed into version, message, link
 * and file list, each file is mapped to a path in the program folder, and the decision built from
 * both is compared with the expected outcome and its JSON report. The HandOver tests then use a
 * real temporary folder, where the list for the updater is written and the updater started. The
 * parsing and decision tests work on a fixed folder path that need not exist. The current version
 * is 6.1 throughout.
 */
#include "common/ProgramFolder.h"
#include "settings/AppSettings.h"
#include "update/UpdateDecision.h"
#include "update/UpdateHandOver.h"
#include "update/UpdateManifest.h"
#include "update/UpdateTargets.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

const QString kFolder = QStringLiteral("/opt/ferrowind/");

TEST(UpdateManifest, VersionTextsReadAsDecimalsOrCountAsOne) {
  const struct {
    // Blanks and a carriage return around the number are ignored, and "6.10" equals 6.1 because
    // the text is a decimal and not a row of parts. Qt's own conversion accepts "nan" and "inf",
    // so they need separate handling: infinity would count as newer than any release. The fallback
    // of 1.0 is lower than the current version, so unreadable text never leads to an offer.
    const char* text;
    double version;
  } cases[] = {{"6.2", 6.2}, {"7", 7.0}, {" 6.10\r", 6.1}, {"", 1.0}, {"six", 1.0}, {"6,2", 1.0}, {"nan", 1.0},
               {"inf", 1.0}, {"6.2.1", 1.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(versionNumber(QString::fromLatin1(c.text)), c.version) << c.text;
}

TEST(UpdateManifest, SplitsVersionMessageLinkAndFileList) {
  // The message stops where the link tag starts, which leaves the blank after "See", and the link
  // ends with its line. The line break inside the message is kept.
  const UpdateManifest link = parseManifest("6.2\nA new version is out.\nSee <link>https://example.test/new\n"
                                            "<download>\n");
  EXPECT_DOUBLE_EQ(link.version, 6.2);
  EXPECT_TRUE(link.hasDownload);
  EXPECT_TRUE(link.hasLink);
  EXPECT_EQ(link.message, "A new version is out.\nSee ");
  EXPECT_EQ(link.link, "https://example.test/new");
  EXPECT_TRUE(link.files.empty());

  // After "<download>" the lines are read in pairs of address and destination. The pair after
  // "<end>" is well formed, so a count of two shows that reading stopped there. The doubled
  // backslash is one character in the text.
  const UpdateManifest files = parseManifest("6.3\nTwo files.\n<download>\nhttps://h.test/a/one.bin\n12345678\n"
                                             "https://h.test/two.so\n12345678\\Data\n<end>\nhttps://h.test/after\nx\n");
  EXPECT_EQ(files.message, "Two files.\n");
  EXPECT_FALSE(files.hasLink);
  ASSERT_EQ(files.files.size(), 2u);
  EXPECT_EQ(files.files[0].address, "https://h.test/a/one.bin");
  EXPECT_EQ(files.files[0].destinationLine, "12345678");
  EXPECT_EQ(files.files[1].destinationLine, "12345678\\Data");
  EXPECT_FALSE(files.listBroken);

  // Without "<end>" the list runs to the end of the text; a lone address is broken.
  const UpdateManifest runsOut = parseManifest("6.3\n<download>\nhttps://h.test/one\n12345678\n");
  EXPECT_EQ(runsOut.files.size(), 1u);
  EXPECT_FALSE(runsOut.listBroken);
  // The address has no destination line after it, so the list is marked as broken and not cut
  // short without notice.
  EXPECT_TRUE(parseManifest("6.3\n<download>\nhttps://h.test/one").listBroken);

  const UpdateManifest plain = parseManifest("6.4\nJust news.");
  EXPECT_FALSE(plain.hasDownload);
  EXPECT_DOUBLE_EQ(parseManifest("garbage").version, 1.0);
}

TEST(UpdateTargets, DestinationsStayInsideTheProgramFolder) {
  // The first eight characters of a destination are dropped, and the rest names a folder with
  // backslashes as separators. The file name comes from the end of the address: "12345678\\Data"
  // with libdvddec.so gives Data/libdvddec.so under the program folder. A destination of fewer
  // than eight characters leaves nothing, which means the program folder itself. Climbing out with
  // "..", a slash or a colon is refused, as is an address that yields no usable file name.
  const struct {
    const char* address;
    const char* destination;
    TargetProblem problem;
    const char* path;
  } cases[] = {
      {"https://h.test/files/ferrowind", "12345678", TargetProblem::None, "/opt/ferrowind/ferrowind"},
      {"https://h.test/libdvddec.so", "12345678\\Data", TargetProblem::None, "/opt/ferrowind/Data/libdvddec.so"},
      {"https://h.test/x.dat", "12345678\\Data\\Sub\\", TargetProblem::None, "/opt/ferrowind/Data/Sub/x.dat"},
      {"https://h.test/x.dat", "1234", TargetProblem::None, "/opt/ferrowind/x.dat"},
      {"https://h.test/x.dat", "12345678\\..\\..\\etc", TargetProblem::OutsideFolder, ""},
      {"https://h.test/x.dat", "12345678..", TargetProblem::OutsideFolder, ""},
      {"https://h.test/x.dat", "12345678\\Data\\..\\..", TargetProblem::OutsideFolder, ""},
      {"https://h.test/x.dat", "12345678/etc", TargetProblem::OutsideFolder, ""},
      {"https://h.test/x.dat", "12345678C:\\Windows", TargetProblem::OutsideFolder, ""},
      {"https://h.test/x.dat", "12345678file://host/x", TargetProblem::OutsideFolder, ""},
      {"https://h.test/dir/", "12345678", TargetProblem::OutsideFolder, ""},
      {"https://h.test/..", "12345678", TargetProblem::OutsideFolder, ""},
      {"https://h.test/x:y", "12345678", TargetProblem::OutsideFolder, ""},
      {"https://h.test/a\\..\\..\\x", "12345678", TargetProblem::NotHttps, ""},  // not an address at all
      {"http://h.test/x.dat", "12345678", TargetProblem::NotHttps, ""},
      {"ftp://h.test/x.dat", "12345678", TargetProblem::NotHttps, ""},
      {"https:///x.dat", "12345678", TargetProblem::NotHttps, ""},
  };
  for (const auto& c : cases) {
    const TargetCheck check =
        downloadTarget({QString::fromLatin1(c.address), QString::fromLatin1(c.destination)}, kFolder);
    EXPECT_EQ(check.problem, c.problem) << c.address << " " << c.destination;
    // A refused target has no meaningful path, so the path is compared for accepted ones only.
    if (c.problem == TargetProblem::None) {
      EXPECT_EQ(check.target.path, QString::fromLatin1(c.path)) << c.destination;
    }
  }
}

TEST(UpdateDecision, NewerManifestsAreOfferedOnlyWhenEveryDownloadIsSafe) {
  // An equal or older version ends the matter before anything else is looked at, even a list that
  // would be valid. A newer one without "<download>" shows nothing, and a link takes the place of
  // a file list. One bad entry discards the whole list, so the good first file is not downloaded
  // alone. The kind of fault decides the outcome: a path outside the folder gives
  // ServerUnavailable, a plain http address NetworkFailure.
  const struct {
    const char* manifest;
    UpdateOutcome outcome;
    int downloads;
  } cases[] = {
      {"6.1\nsame\n<download>\nhttps://h.test/a\n12345678\n", UpdateOutcome::NoUpdate, 0},
      {"6.0\nolder\n<download>\n", UpdateOutcome::NoUpdate, 0},
      {"not a number\n<download>\n", UpdateOutcome::NoUpdate, 0},
      {"6.2\nnews only\n", UpdateOutcome::NothingToShow, 0},
      {"6.2\nsee <link>https://h.test/page\n<download>\n", UpdateOutcome::OpenLink, 0},
      {"6.2\nsee <link>file:///etc/passwd\n<download>\n", UpdateOutcome::ServerUnavailable, 0},
      {"6.2\nget\n<download>\nhttps://h.test/a\n12345678\nhttps://h.test/b\n12345678\\Data\n<end>\n",
       UpdateOutcome::Download, 2},
      {"6.2\nget\n<download>\nhttps://h.test/a\n12345678\nhttps://h.test/b\n12345678\\..\n<end>\n",
       UpdateOutcome::ServerUnavailable, 0},
      {"6.2\nget\n<download>\nhttps://h.test/a\n12345678\nhttp://h.test/b\n12345678\n<end>\n",
       UpdateOutcome::NetworkFailure, 0},
      {"6.2\nget\n<download>\nhttps://h.test/a", UpdateOutcome::ServerUnavailable, 0},
  };
  for (const auto& c : cases) {
    const UpdateDecision decision = decideUpdate(QByteArray(c.manifest), 6.1, kFolder);
    // The names are compared and not the enum values, so that a failure prints readable words.
    EXPECT_EQ(outcomeName(decision.outcome), outcomeName(c.outcome)) << c.manifest;
    EXPECT_EQ(int(decision.downloads.size()), c.downloads) << c.manifest;
  }
  const UpdateDecision link = decideUpdate("6.2\nA page.\n<link>https://h.test/page\n<download>\n", 6.1, kFolder);
  EXPECT_EQ(link.message, "A page.\n");
  EXPECT_EQ(link.link, QUrl("https://h.test/page"));
}

TEST(UpdateDecision, ScriptsGetTheDecisionAsJson) {
  const UpdateDecision files = decideUpdate(
      "7\nGet it.\n<download>\nhttps://h.test/libextra.so\n12345678\\Data\n<end>\n", 6.1, kFolder);
  // The last argument says whether a manifest was read. Without one there is no "latest" in the
  // report, as the failed case at the end shows.
  const QJsonObject report = decisionReport(files, "https://h.test/m", "6.1", true);
  EXPECT_EQ(report.value("status").toString(), "download");
  EXPECT_EQ(report.value("address").toString(), "https://h.test/m");
  EXPECT_EQ(report.value("current").toString(), "6.1");
  EXPECT_DOUBLE_EQ(report.value("latest").toDouble(), 7.0);
  EXPECT_EQ(report.value("message").toString(), "Get it.\n");
  const QJsonArray list = report.value("files").toArray();
  ASSERT_EQ(list.size(), 1);
  // The outer parentheses keep the commas inside the braces from being taken as separators between
  // macro arguments.
  EXPECT_EQ(list[0].toObject(), (QJsonObject{{"address", "https://h.test/libextra.so"},
                                             {"path", "/opt/ferrowind/Data/libextra.so"}}));

  const UpdateDecision link = decideUpdate("6.2\nRead.\n<link>https://h.test/6.2\n<download>\n", 6.1, kFolder);
  EXPECT_EQ(decisionReport(link, "a", "6.1", true).value("link").toString(), "https://h.test/6.2");
  const QJsonObject same = decisionReport(decideUpdate("6.1\n", 6.1, kFolder), "a", "6.1", true);
  // QJsonObject returns its keys sorted, so the expected list is alphabetical. Message, link and
  // files are absent, not empty, when there is no update.
  EXPECT_EQ(same.keys(), QStringList({"address", "current", "latest", "status"}));
  EXPECT_EQ(same.value("status").toString(), "no-update");
  // A decision that was never filled in already reports a network failure, so a check that breaks
  // off early cannot pass for "no update".
  UpdateDecision unread;
  const QJsonObject failed = decisionReport(unread, "a", "6.1", false);
  EXPECT_EQ(failed.value("status").toString(), "network-failure");
  EXPECT_FALSE(failed.contains("latest"));
}

// The override is set through a free function and is not tied to the fixture's lifetime, so
// TearDown has to undo it. Otherwise later tests would work with a folder that has been deleted.
class HandOver : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path() + "/";
    setProgramFolderOverride(m_folder);
  }
  void TearDown() override { setProgramFolderOverride(QString()); }
  QTemporaryDir m_dir;
  QString m_folder;
};

TEST_F(HandOver, UpdateListNamesTheProgramThenEachFile) {
  // Each entry ends with a line break, the last one too. The program name stands first without a
  // folder, while the files carry full paths.
  EXPECT_EQ(updateListText("ferrowind", {"/p/a", "/p/Data/b"}), QByteArray("ferrowind\n/p/a\n/p/Data/b\n"));
  ASSERT_TRUE(writeUpdateList(m_folder, "ferrowind", {m_folder + "a"}));
  QFile list(m_folder + "Update.dat");
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  EXPECT_EQ(list.readAll(), "ferrowind\n" + (m_folder + "a\n").toUtf8());

  // The day is stored as year, month and day with leading zeros, and the count of start days is 0
  // afterwards.
  recordUpdateDay(QDate(2026, 3, 4));
  EXPECT_EQ(settings::lastStartDate(), "2026-03-04");
  EXPECT_EQ(settings::startDayCount(), 0);
}

TEST_F(HandOver, TheUpdaterStartsOnlyWhenItIsThereAndRunnable) {
  EXPECT_FALSE(startUpdater(m_folder));
  const QString marker = m_folder + "started";
  // A shell script stands in for the updater. It writes its parameter count and its working folder
  // to the marker file, which makes both visible from outside. writeFile leaves it without the
  // execute permission, so the second refusal can be tested before the permission is added.
  ASSERT_TRUE(testmedia::writeFile(updaterPath(m_folder),
                                   "#!/bin/sh\necho \"$# $(pwd)\" > '" + marker.toUtf8() + "'\n"));
  EXPECT_FALSE(startUpdater(m_folder));  // not executable yet
  QFile::setPermissions(updaterPath(m_folder), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  ASSERT_TRUE(startUpdater(m_folder));
  // The updater runs on its own after startUpdater returns, so the test polls for up to ten
  // seconds. It waits for a size above zero and not for existence, because the shell creates the
  // file before echo has written to it.
  QElapsedTimer clock;
  clock.start();
  while (QFileInfo(marker).size() == 0 && clock.elapsed() < 10000) QThread::msleep(10);
  ASSERT_GT(QFileInfo(marker).size(), 0);
  // The line break from echo is trimmed, and the expected folder is the canonical one because the
  // temporary path may itself lead through a link.
  QFile started(marker);
  ASSERT_TRUE(started.open(QIODevice::ReadOnly));
  // No parameters, started in the program folder.
  EXPECT_EQ(started.readAll().trimmed(), "0 " + QDir(m_dir.path()).canonicalPath().toUtf8());
}

}  // namespace
