/*
 * Runs the option dialog's update check end to end against a local HTTPS server, from the manifest
 * request to the files on disk and the start of the updater. Tests set up routes and then call
 * checkNow(), whose click returns only once the modal flow is over. Answers and Steps must
 * therefore be alive beforehand: their timers press the buttons from inside the nested event
 * loops. Outcomes are read from the boxes seen, the paths requested, the recorded desktop calls
 * and the temporary program folder. Ending the program is replaced by a counter, so a completed
 * update leaves the test process running.
 */
#include "common/ProgramFolder.h"
#include "controls/DesktopServices.h"
#include "options/TForm_option.h"
#include "options/Tform_updata.h"
#include "options/UpdateFlow.h"
#include "settings/AppSettings.h"
#include "settings/IniFile.h"
#include "support/HttpsTestServer.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace ferrowind;
using testhttps::HttpsTestServer;
using testhttps::Route;

namespace {

class RecordingDesktop : public DesktopServices {
 public:
  // Construction installs the object as the desktop service and destruction uninstalls it by
  // passing null. Two instances must not overlap, since the first to die would unregister the
  // other.
  RecordingDesktop() { setDesktopServices(this); }
  ~RecordingDesktop() override { setDesktopServices(nullptr); }
  bool openUrl(const QUrl& url) override {
    calls << "url " + url.toString();
    return true;
  }
  bool openFile(const QString& path) override {
    calls << "file " + path;
    return true;
  }
  bool showFileInFolder(const QString& path) override {
    calls << "show " + path;
    return true;
  }
  QStringList calls;
};

// Answers modal message boxes while it lives: Cancel once for each text
// listed, OK otherwise; records "title|text" of each.
class Answers : public QObject {
 public:
  // Each entry is used up by one matching box. A text listed once is cancelled the first time it
  // appears and accepted from then on.
  explicit Answers(QStringList cancelTexts = {}) : m_cancelTexts(std::move(cancelTexts)) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The property marks a box as handled, so a later tick that still finds it active neither
      // records nor clicks it again.
      if (!box || !box->isVisible() || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      seen << box->windowTitle() + "|" + box->text();
      const bool cancel = m_cancelTexts.removeOne(box->text());
      QAbstractButton* button = box->button(cancel ? QMessageBox::Cancel : QMessageBox::Ok);
      // A box without the wanted standard button gets its first button pressed instead, so the
      // modal loop still ends. value(0) gives null for a box with no buttons, hence the check that
      // follows.
      if (!button) button = box->buttons().value(0);
      if (button) button->click();
    });
    m_timer.start(5);
  }
  QStringList seen;

 private:
  QStringList m_cancelTexts;
  QTimer m_timer;
};

// Runs steps in order while modal windows run: each waits for its condition,
// then acts once.
class Steps : public QObject {
 public:
  void add(std::function<bool()> when, std::function<void()> act) { m_steps.push_back({std::move(when), std::move(act)}); }
  // Call this once: a second call would connect the slot again, and one tick could then run two
  // steps.
  void start() {
    connect(&m_timer, &QTimer::timeout, this, [this] {
      // At most one step runs per tick, and a later condition is not evaluated until the earlier
      // steps have acted. The index advances before the action is called, so an action that opens
      // a modal loop is already counted in done() and cannot start twice.
      if (m_next < m_steps.size() && m_steps[m_next].first()) m_steps[m_next++].second();
    });
    m_timer.start(2);
  }
  size_t done() const { return m_next; }

 private:
  std::vector<std::pair<std::function<bool()>, std::function<void()>>> m_steps;
  size_t m_next = 0;
  QTimer m_timer;
};

// The bytes cycle through 20 consecutive characters, so 'a' gives a to t and 'A' gives A to T. Two
// files made from these differ at every position, and swapped contents would be noticed.
QByteArray pattern(int size, char first) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = char(first + i % 20);
  return bytes;
}

// The marker text keeps a file that cannot be opened distinct from an empty one.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// This matches the "title|text" form recorded by Answers. It must stay above the constants below,
// which are built from it in order of definition.
const QString kTip = QStringLiteral("Tips|");
const QString kNoUpdate = kTip + "No updates available now!";
const QString kNetwork = kTip + "Can not updating, please check your network connection!";
const QString kServer = kTip + "Server is unavailable, please try again later!";
const QString kDownloadError = kTip + "Downloading error! Please try again later.";
const QString kFinished = kTip + "Downloading finished, the software will restart to complete update.";
// Kept without the title prefix because Answers compares its cancel list with the bare box text.
// Comparisons with the seen list add kTip themselves.
const QString kQuestion = QStringLiteral("In updating process, are you sure to exit?");

class UpdateWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testapp::application();
    s_certs = new QTemporaryDir;
    s_trusted = testhttps::makeCertificate(s_certs->path(), "trusted");
    s_untrusted = testhttps::makeCertificate(s_certs->path(), "untrusted");
    // Only the first certificate is registered as trusted. A server using the other one must fail
    // the TLS handshake.
    testhttps::trustCertificate(s_trusted.certificate);
  }
  static void TearDownTestSuite() {
    delete s_certs;
    s_certs = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(s_trusted.ok && s_untrusted.ok) << "the openssl tool made no certificate";
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path() + "/";
    // The redirect comes before the settings call and the dialog, so that whatever they look up in
    // the program folder resolves to the temporary one.
    setProgramFolderOverride(m_folder);
    m_server = std::make_unique<HttpsTestServer>(s_trusted);
    ASSERT_TRUE(m_server->listen());
    settings::setUpdateUrl(m_server->url("/manifest.txt"));
    // The callback supplies the running version. A manifest starting with 6.1 is therefore the
    // same version, and one starting with 6.2 is newer.
    m_dialog = std::make_unique<TForm_option>([] { return QStringLiteral("6.1"); });
    window().endProgram = [this] { ++m_programEnds; };
  }
  void TearDown() override {
    // The dialog goes first, while the server and the folder redirect it was working with are
    // still in place.
    m_dialog.reset();
    m_server.reset();
    setProgramFolderOverride(QString());
  }

  Tform_updata& window() { return m_dialog->updateFlow().updateWindow(); }
  void serveManifest(const QByteArray& text) { m_server->setRoute("/manifest.txt", Route{.body = text}); }
  // "Check Now" in the showing dialog; returns when everything it started has ended.
  void checkNow() {
    m_dialog->show();
    // A failed ASSERT leaves only this helper, not the calling test, whose own expectations still
    // run afterwards.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    QTest::mouseClick(m_dialog->Button_now, Qt::LeftButton);
    EXPECT_TRUE(m_dialog->Button_now->isEnabled());
    EXPECT_FALSE(m_dialog->updateFlow().isRunning());
    EXPECT_FALSE(window().isVisible());
  }
  // Hidden files are listed too, so a leftover partial download would show up. The settings file
  // is dropped because its presence says nothing about downloads. A missing Data folder simply
  // adds no names.
  QStringList programFolderFiles() const {
    QStringList files;
    QDir folder(m_folder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) files << name;
    for (const QString& name : QDir(m_folder + "Data").entryList(QDir::Files | QDir::Hidden)) files << "Data/" + name;
    files.removeAll("Se001.ini");
    return files;
  }
  // Version, message and the download marker come first, then pairs of lines: an address and its
  // destination. The plain destination puts ferrowind-next beside the program, and the one ending
  // in \Data puts libextra.so in the Data subfolder.
  QByteArray twoFileManifest() const {
    return "6.2\nVersion 6.2 is ready.\n<download>\n" + m_server->url("/files/ferrowind-next").toUtf8() +
           "\n12345678\n" + m_server->url("/files/libextra.so").toUtf8() + "\n12345678\\Data\n<end>\n";
  }

  static QTemporaryDir* s_certs;
  static testhttps::TestCertificate s_trusted;
  static testhttps::TestCertificate s_untrusted;
  QTemporaryDir m_dir;
  QString m_folder;
  std::unique_ptr<HttpsTestServer> m_server;
  std::unique_ptr<TForm_option> m_dialog;
  RecordingDesktop m_desktop;
  int m_programEnds = 0;
};

QTemporaryDir* UpdateWindow::s_certs = nullptr;
testhttps::TestCertificate UpdateWindow::s_trusted;
testhttps::TestCertificate UpdateWindow::s_untrusted;

TEST_F(UpdateWindow, TheSameVersionIsReportedOnlyFromTheDialog) {
  serveManifest("6.1\nNothing new.\n<download>\n");
  {
    // The inner block ends this object's timer before the second Answers starts, so the two cannot
    // compete for a box.
    Answers answers;
    checkNow();
    EXPECT_EQ(answers.seen, QStringList{kNoUpdate});
  }
  m_dialog->hide();
  Answers answers;
  m_dialog->runAutomaticCheck();
  EXPECT_TRUE(answers.seen.isEmpty());
  // The second request shows that the automatic check really ran and kept quiet, rather than being
  // skipped.
  EXPECT_EQ(m_server->requestedPaths, QStringList({"/manifest.txt", "/manifest.txt"}));
}

TEST_F(UpdateWindow, ANewerManifestWithoutDownloadDoesNothing) {
  serveManifest("6.2\nA newer version exists.\n");
  Answers answers;
  checkNow();
  // Without a download marker or a link, even a newer version leads to no box at all.
  EXPECT_TRUE(answers.seen.isEmpty());
  EXPECT_TRUE(m_desktop.calls.isEmpty());
  EXPECT_TRUE(programFolderFiles().isEmpty());
}

TEST_F(UpdateWindow, ALinkIsOpenedAfterOkAndNothingIsDownloaded) {
  serveManifest("6.2\nVersion 6.2 is out.\n<link>https://example.test/get-6.2\n<download>\n");
  {
    Answers answers;
    checkNow();
    // The link takes precedence here: the manifest also carries a download marker, yet the address
    // is opened and no file is fetched.
    EXPECT_EQ(answers.seen, QStringList{kTip + "Version 6.2 is out.\n"});
    EXPECT_EQ(m_desktop.calls, QStringList{"url https://example.test/get-6.2"});
  }
  Answers refuse({"Version 6.2 is out.\n"});
  checkNow();
  // The count is still the one call from the first round, so cancelling opened nothing.
  EXPECT_EQ(m_desktop.calls.size(), 1);
  EXPECT_TRUE(programFolderFiles().isEmpty());
}

TEST_F(UpdateWindow, TwoFilesAreCountedAndLandBesideTheProgramAndInData) {
  const QByteArray first = pattern(6000, 'a');
  const QByteArray second = pattern(3000, 'A');
  serveManifest(twoFileManifest());
  // Holding the response partway keeps the window in a known state until a step calls
  // releaseHeld(), which lets the counters be read in the middle of a transfer.
  m_server->setRoute("/files/ferrowind-next", Route{.body = first, .holdAfter = 2048});
  m_server->setRoute("/files/libextra.so", Route{.body = second, .holdAfter = 1024});
  QStringList counters;
  QStringList percents;
  Steps steps;
  // With 2048 of 6000 bytes received the share is 34.13 percent, which the label shows as "34 %".
  steps.add([&] { return window().isVisible() && window().gaugePosition() >= 2048; }, [&] {
    counters << window().Label1->text();
    percents << window().Label3->text();
    EXPECT_EQ(window().Gauge1->maximum(), 6000);
    EXPECT_FALSE(window().Button_OK->isEnabled());
    m_server->releaseHeld();
  });
  // The gauge must be above zero as well as the label changed, so the release happens after the
  // second file has started to arrive.
  steps.add([&] { return window().Label1->text() == "[2/2]" && window().gaugePosition() > 0; }, [&] {
    counters << window().Label1->text();
    m_server->releaseHeld();
  });
  steps.start();
  Answers answers;
  checkNow();
  EXPECT_EQ(steps.done(), 2u);
  EXPECT_EQ(counters, QStringList({"[1/2]", "[2/2]"}));
  EXPECT_EQ(percents, QStringList{"34 %"});
  EXPECT_EQ(window().Label3->text(), "100 %");
  EXPECT_EQ(fileBytes(m_folder + "ferrowind-next"), first);
  EXPECT_EQ(fileBytes(m_folder + "Data/libextra.so"), second);
  // This has to be an ASSERT because the lines below index into the list.
  ASSERT_EQ(answers.seen.size(), 3) << answers.seen.join(" / ").toStdString();
  EXPECT_EQ(answers.seen[0], kTip + "Version 6.2 is ready.\n");
  EXPECT_EQ(answers.seen[1], kFinished);
  // No updater here: the program says so and keeps running.
  EXPECT_TRUE(answers.seen[2].startsWith(kTip + "The updater program \"Upgrade\" was not found"));
  EXPECT_EQ(m_programEnds, 0);
  // After the first line come the full paths of the downloaded files, one per line in manifest
  // order.
  EXPECT_EQ(fileBytes(m_folder + "Update.dat"),
            "test_options\n" + (m_folder + "ferrowind-next\n" + m_folder + "Data/libextra.so\n").toUtf8());
  EXPECT_EQ(settings::lastStartDate(), QDate::currentDate().toString("yyyy-MM-dd"));
  // The default is an empty string, so a missing key would fail instead of passing as "0".
  EXPECT_EQ(IniFile(m_folder + "Se001.ini").readString("Setup", "Date_count", ""), "0");
}

TEST_F(UpdateWindow, APresentUpdaterIsStartedAndTheProgramEnds) {
  const QString marker = m_folder + "updater-ran";
  ASSERT_TRUE(testmedia::writeFile(m_folder + "Upgrade", "#!/bin/sh\nhead -n 1 Update.dat > '" +
                                                             marker.toUtf8() + "'\necho \"$#\" >> '" +
                                                             marker.toUtf8() + "'\n"));
  QFile::setPermissions(m_folder + "Upgrade", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  serveManifest("6.2\nUpdate.\n<download>\n" + m_server->url("/files/ferrowind-next").toUtf8() + "\n12345678\n");
  m_server->setRoute("/files/ferrowind-next", Route{.body = pattern(1500, 'a')});
  Answers answers;
  checkNow();
  EXPECT_EQ(answers.seen, QStringList({kTip + "Update.\n", kFinished}));
  EXPECT_EQ(m_programEnds, 1);
  // The updater is a separate process, so its output is polled for. Waiting for the final count
  // line avoids reading a half-written marker.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fileBytes(marker).endsWith("\n0\n"); }, 10000));
  EXPECT_EQ(fileBytes(marker), "test_options\n0\n");
}

TEST_F(UpdateWindow, BadDownloadsAreReportedAndReplaceNothing) {
  ASSERT_TRUE(testmedia::writeFile(m_folder + "ferrowind-next", "working program"));
  const struct {
    Route route;
    QString message;
  } cases[] = {
      {Route{.body = pattern(2000, 'a'), .announcedLength = 5000}, kDownloadError},
      {Route{.body = pattern(2000, 'a'), .sendLength = false}, kNetwork},
      {Route{.body = "gone", .status = 404}, kNetwork},
  };
  for (const auto& c : cases) {
    serveManifest(twoFileManifest());
    m_server->setRoute("/files/ferrowind-next", c.route);
    Answers answers;
    checkNow();
    EXPECT_EQ(answers.seen, QStringList({kTip + "Version 6.2 is ready.\n", c.message}));
    EXPECT_EQ(fileBytes(m_folder + "ferrowind-next"), "working program");
    // The old program is the only file left, so neither a partial download nor Update.dat remains.
    EXPECT_EQ(programFolderFiles(), QStringList{"ferrowind-next"});
  }
  // The first file's failure ends the flow before the second is requested.
  EXPECT_FALSE(m_server->requestedPaths.contains("/files/libextra.so"));
}

TEST_F(UpdateWindow, UnsafeManifestsAreRefusedBeforeAnythingIsFetchedOrWritten) {
  const QByteArray file = m_server->url("/files/x").toUtf8();
  // The port is that of the running server, so the refusal comes from the scheme and not from an
  // unreachable address.
  const QByteArray plainHttp = "http://127.0.0.1:" + QByteArray::number(m_server->port()) + "/files/x";
  const struct {
    QByteArray manifest;
    QString message;
  } cases[] = {
      {"6.2\nGet it.\n<download>\n" + file + "\n12345678\\..\\..\\outside\n<end>\n", kServer},
      {"6.2\nGet it.\n<download>\n" + file + "\n12345678/tmp\n<end>\n", kServer},
      {"6.2\nGet it.\n<download>\n" + plainHttp + "\n12345678\n<end>\n", kNetwork},
  };
  m_server->setRoute("/files/x", Route{.body = "payload"});
  for (const auto& c : cases) {
    serveManifest(c.manifest);
    Answers answers;
    checkNow();
    // The error is the only box: "Get it." is not shown, so the manifest is rejected before the
    // user is asked.
    EXPECT_EQ(answers.seen, QStringList{c.message});
  }
  EXPECT_FALSE(m_server->requestedPaths.contains("/files/x"));
  EXPECT_TRUE(programFolderFiles().isEmpty());
  EXPECT_TRUE(QDir(m_dir.path() + "/..").entryList({"outside"}).isEmpty());
}

TEST_F(UpdateWindow, AnHttpAddressOrAnUntrustedServerIsANetworkFailure) {
  HttpsTestServer stranger(s_untrusted);
  ASSERT_TRUE(stranger.listen());
  // Version 9.0 is newer than 6.1, so accepting this manifest would bring up a different box and
  // fail the test.
  stranger.setRoute("/manifest.txt", Route{.body = "9.0\nTrust me.\n<download>\n"});
  const QString addresses[] = {"http://127.0.0.1:" + QString::number(m_server->port()) + "/manifest.txt",
                               stranger.url("/manifest.txt")};
  for (const QString& address : addresses) {
    settings::setUpdateUrl(address);
    Answers answers;
    checkNow();
    EXPECT_EQ(answers.seen, QStringList{kNetwork}) << address.toStdString();
    m_dialog->hide();
    Answers silent;
    m_dialog->runAutomaticCheck();
    EXPECT_TRUE(silent.seen.isEmpty());
  }
  // Both lists stay empty because each attempt fails before an HTTP request is read.
  EXPECT_TRUE(m_server->requestedPaths.isEmpty());
  EXPECT_TRUE(stranger.requestedPaths.isEmpty());
}

TEST_F(UpdateWindow, CancelBeforeAnyByteClosesAtOnce) {
  serveManifest(twoFileManifest());
  // Holding at zero sends no body byte, so the gauge cannot move and cancelling needs no
  // confirmation.
  m_server->setRoute("/files/ferrowind-next", Route{.body = pattern(4000, 'a'), .holdAfter = 0});
  Steps steps;
  // The disabled OK button is the sign that the download has begun.
  steps.add([&] { return window().isVisible() && !window().Button_OK->isEnabled(); },
            [&] { QTest::mouseClick(window().CANCEL_BUTTON, Qt::LeftButton); });
  steps.start();
  Answers answers;
  checkNow();
  EXPECT_EQ(steps.done(), 1u);
  EXPECT_EQ(answers.seen, QStringList{kTip + "Version 6.2 is ready.\n"});
  EXPECT_TRUE(window().cancelFlag());
  // The button is usable again, so a cancelled run does not block the next one.
  EXPECT_TRUE(window().Button_OK->isEnabled());
  EXPECT_TRUE(programFolderFiles().isEmpty());
}

TEST_F(UpdateWindow, CancelDuringADownloadAsksFirst) {
  serveManifest(twoFileManifest());
  m_server->setRoute("/files/ferrowind-next", Route{.body = pattern(9000, 'a'), .holdAfter = 3000});
  // Excluding an open message box makes the second step wait until the first question has been
  // answered.
  auto movedAndNoBox = [&] {
    return window().isVisible() && window().gaugePosition() > 0 &&
           !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  };
  auto clickCancel = [&] { QTest::mouseClick(window().CANCEL_BUTTON, Qt::LeftButton); };
  Steps steps;
  steps.add(movedAndNoBox, clickCancel);  // answered Cancel: the download goes on
  steps.add(movedAndNoBox, clickCancel);  // answered OK: the window closes
  steps.start();
  // Listed once, the question is cancelled the first time and accepted the second, which is why
  // two clicks are needed to close the window.
  Answers answers({kQuestion});
  checkNow();
  EXPECT_EQ(steps.done(), 2u);
  EXPECT_EQ(answers.seen, QStringList({kTip + "Version 6.2 is ready.\n", kTip + kQuestion, kTip + kQuestion}));
  EXPECT_TRUE(window().cancelFlag());
  EXPECT_TRUE(programFolderFiles().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(m_folder + "Update.dat"));
}

}  // namespace
