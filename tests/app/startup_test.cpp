/*
 * Tests start-up on program folders assembled in temporary directories. The tests that call
 * FormCreate() redirect the program folder first and undo that in their last line; the
 * single-instance test needs no folder, and the last test runs a copied executable as separate
 * processes. FormCreate() reports the step that failed, and the first show() then counts the day
 * and may ask the update server. Settings therefore have to be on disk before FormCreate(), and
 * signal spies attached before show().
 */
#include "app/SingleInstance.h"
#include "app/TForm1.h"
#include "app/TLOGO_FLASH.h"
#include "common/ProgramFolder.h"
#include "settings/AppSettings.h"
#include "support/HttpsTestServer.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// The macro must expand to a string literal, because QStringLiteral pastes a prefix onto it.
const QString kAppDir = QStringLiteral(FERROWIND_APP_DIR);

// QFile::copy refuses to overwrite, so the target goes first. The result of remove() is ignored
// because a target that does not exist yet is the usual case; the truncated format.dat below is
// one that does.
bool copyFile(const QString& from, const QString& to) {
  QFile::remove(to);
  return QFile::copy(from, to);
}

// Start-up steps run in order and stop at the first failure, so the folder is
// completed one piece at a time. The media engines and the plug-in stay
// loaded once loaded, as they do in the program.
TEST(Startup, EachMissingPieceEndsStartUpWithItsCode) {
  // A widget needs the application object, so this precedes the first TForm1.
  testapp::application();
  QTemporaryDir dir;
  setProgramFolderOverride(dir.path());
  {
    // Each attempt has its own scope, so one form is destroyed before the folder changes and the
    // next starts fresh.
    TForm1 form;
    EXPECT_EQ(form.FormCreate(), StartupFailure::FfmpegLibraries);  // no Data folder
  }
  // A start that fails this early must not leave a settings file behind.
  EXPECT_FALSE(QFile::exists(dir.filePath("Se001.ini")));
  ASSERT_TRUE(QDir(dir.path()).mkdir("Data"));
  {
    TForm1 form;
    EXPECT_EQ(form.FormCreate(), StartupFailure::DvdPlugIn);  // no plug-in in Data
  }
  ASSERT_TRUE(copyFile(kAppDir + "/Data/libdvddec.so", dir.filePath("Data/libdvddec.so")));
  {
    TForm1 form;
    EXPECT_EQ(form.FormCreate(), StartupFailure::Catalogue);  // no format.dat
  }
  // The file exists now, so the same code has to come from reading its content: the entry breaks
  // off after three quoted fields.
  ASSERT_TRUE(testmedia::writeFile(dir.filePath("format.dat"), "header\n\"1\" \".mp4\" \"x\""));
  {
    TForm1 form;
    EXPECT_EQ(form.FormCreate(), StartupFailure::Catalogue);  // truncated catalogue
  }
  ASSERT_TRUE(copyFile(kAppDir + "/format.dat", dir.filePath("format.dat")));
  ASSERT_TRUE(QDir(dir.path()).mkdir("OutputVideo"));
  // The out-of-range index is stored before the remaining failures and has its effect in the last
  // block, where 100000 falls back to profile 0.
  ASSERT_TRUE(testmedia::writeFile(dir.filePath("Se001.ini"), "[ProFiles]\nDefault=100000\n"));
  {
    TForm1 form;
    EXPECT_EQ(form.FormCreate(), StartupFailure::OldFilmClip);  // no Data/oldfilm.dat
  }
  // 2048 filler bytes make the file present but useless, so a mere existence check would wrongly
  // let start-up pass this step.
  ASSERT_TRUE(testmedia::writeFile(dir.filePath("Data/oldfilm.dat"), QByteArray(2048, 'x')));
  {
    TForm1 form;
    EXPECT_EQ(form.FormCreate(), StartupFailure::OldFilmClip);  // no clip in it
  }
  ASSERT_TRUE(copyFile(kAppDir + "/Data/oldfilm.dat", dir.filePath("Data/oldfilm.dat")));
  {
    TForm1 form;
    EXPECT_EQ(form.FormCreate(), StartupFailure::None);
    EXPECT_GT(form.catalogue().size(), 50u);
    EXPECT_EQ(form.currentProfile(), 0);  // stored index outside the catalogue
    EXPECT_EQ(form.EDIT1->text(), dir.path() + "/OutputVideo/");
    EXPECT_FALSE(form.EDIT1->isReadOnly()) << "a folder can be typed or pasted";
    EXPECT_EQ(form.size(), QSize(877, 516));
  }
  // The two engine failures are not provoked above, so only their texts are checked. The code
  // numbers do not follow the order of the steps: the plug-in has 001 and the later clip 005.
  EXPECT_EQ(startupFailureMessage(StartupFailure::PlayerEngine),
            "Initialization failed, please reinstall! Code=002-1");
  EXPECT_EQ(startupFailureMessage(StartupFailure::DvdPlugIn),
            "Initialization failed, please reinstall! Code=001");
  EXPECT_EQ(startupFailureMessage(StartupFailure::OldFilmClip),
            "Initialization failed, please reinstall! Code=005");
  EXPECT_EQ(startupFailureMessage(StartupFailure::EditorEngine),
            "Initialization failed, please reinstall! Code=004");
  // The override outlives the test body and would leave later tests pointing at a deleted
  // directory.
  setProgramFolderOverride(QString());
}

TEST(Startup, FirstShowCountsTheStartDayOnceAndCentres) {
  testapp::application();
  QTemporaryDir dir;
  setProgramFolderOverride(dir.path());
  ASSERT_TRUE(QDir(dir.path()).mkdir("Data"));
  ASSERT_TRUE(copyFile(kAppDir + "/Data/libdvddec.so", dir.filePath("Data/libdvddec.so")));
  ASSERT_TRUE(copyFile(kAppDir + "/format.dat", dir.filePath("format.dat")));
  ASSERT_TRUE(copyFile(kAppDir + "/Data/oldfilm.dat", dir.filePath("Data/oldfilm.dat")));
  // The due check asks the update server, and says nothing when there is no update.
  const testhttps::TestCertificate certificate = testhttps::makeCertificate(dir.path(), "server");
  ASSERT_TRUE(certificate.ok);
  // Trust is set up before the form connects; otherwise the TLS handshake would fail and no path
  // would be requested.
  testhttps::trustCertificate(certificate.certificate);
  testhttps::HttpsTestServer server(certificate);
  ASSERT_TRUE(server.listen());
  server.setRoute("/manifest.txt", testhttps::Route{.body = "6.1\nNothing new.\n<download>\n"});
  // The URL comes from the listening server, so the file is written after listen(). The 2001 date
  // makes today a new day: the count goes from 0 to 1, reaches the daily period and starts again
  // at 0, as checked below.
  ASSERT_TRUE(testmedia::writeFile(dir.filePath("Se001.ini"),
                                   "[Setup]\nDate=2001-01-01\nDate_count=0\nAutoupdata=0\nUpdateURL=" +
                                       server.url("/manifest.txt").toUtf8() + "\n"));
  testapp::BoxAnswerer answerer;
  TForm1 form;
  ASSERT_EQ(form.FormCreate(), StartupFailure::None);
  // Attached before show(), since the first show is what sets off the signal.
  QSignalSpy due(&form, &TForm1::updateCheckDue);
  form.show();
  ASSERT_TRUE(testapp::waitUntil([&] { return due.count() == 1; }));  // "Every Day" and a new day
  // The signal comes before the network request, so the request gets its own, longer wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestedPaths.isEmpty(); }, 15000));
  EXPECT_EQ(server.requestedPaths, QStringList{"/manifest.txt"});
  // Leaves time for the reply to be handled; without it the check for no boxes could pass too
  // early.
  QTest::qWait(100);
  EXPECT_TRUE(answerer.boxes.isEmpty());
  EXPECT_EQ(settings::lastStartDate(), QDate::currentDate().toString("yyyy-MM-dd"));
  EXPECT_EQ(settings::startDayCount(), 0);
  const QRect screen = form.screen()->geometry();
  EXPECT_EQ(form.pos(), centredPosition(screen, form.size()));
  // A later show (after the clip editor) leaves the window where the user put it.
  form.hide();
  // A second centring would move the window off (40, 30), and a second due check would raise the
  // count to 2.
  form.move(40, 30);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(due.count(), 1);
  EXPECT_EQ(form.pos(), QPoint(40, 30));
  EXPECT_EQ(server.requestedPaths.size(), 1);
  setProgramFolderOverride(QString());
}

TEST(Startup, ADueCheckStaysOffWhenTheOptionsSayNo) {
  testapp::application();
  QTemporaryDir dir;
  setProgramFolderOverride(dir.path());
  ASSERT_TRUE(testapp::fillProgramFolder(dir.path()));
  const testhttps::TestCertificate certificate = testhttps::makeCertificate(dir.path(), "server");
  ASSERT_TRUE(certificate.ok);
  testhttps::trustCertificate(certificate.certificate);
  testhttps::HttpsTestServer server(certificate);
  ASSERT_TRUE(server.listen());
  // Same settings as in the test before plus Updata=0, so that option accounts for the different
  // result.
  ASSERT_TRUE(testmedia::writeFile(dir.filePath("Se001.ini"),
                                   "[Setup]\nDate=2001-01-01\nDate_count=0\nAutoupdata=0\nUpdata=0\nUpdateURL=" +
                                       server.url("/manifest.txt").toUtf8() + "\n"));
  TForm1 form;
  ASSERT_EQ(form.FormCreate(), StartupFailure::None);
  QSignalSpy due(&form, &TForm1::updateCheckDue);
  form.show();
  // A signal that must not come cannot be waited for, so the event loop simply runs for a fixed
  // time.
  QTest::qWait(300);
  EXPECT_EQ(due.count(), 0);
  EXPECT_EQ(settings::startDayCount(), 0);  // the day was counted and the period reached
  EXPECT_TRUE(server.requestedPaths.isEmpty());
  setProgramFolderOverride(QString());
}

TEST(Startup, ASecondStartRaisesTheFirstWindowOnlyForTheSameExecutable) {
  testapp::application();
  // The process id keeps test runs side by side from answering each other.
  const QString name = QStringLiteral("ferrowind-test-%1").arg(QCoreApplication::applicationPid());
  SingleInstance first(name);
  ASSERT_TRUE(first.listen());
  TForm1 form;
  // Connected before the spy: slots run in connection order, so the form has reacted by the time
  // the spy records the request.
  QObject::connect(&first, &SingleInstance::activationRequested, &form, &TForm1::activateFromSecondInstance);
  QSignalSpy requests(&first, &SingleInstance::activationRequested);
  form.showMinimized();
  ASSERT_TRUE(testapp::waitUntil([&] { return form.isMinimized(); }));

  // The call succeeds and the signal arrives even for a foreign path; the form stays minimized, so
  // the path is judged behind the signal and not by the sender.
  EXPECT_TRUE(SingleInstance::notifyRunningInstance(name, "/somewhere/else/ferrowind"));
  ASSERT_TRUE(requests.wait(3000));
  EXPECT_TRUE(form.isMinimized());

  EXPECT_TRUE(SingleInstance::notifyRunningInstance(name, QCoreApplication::applicationFilePath()));
  // wait() needs a new emission, so the earlier request cannot satisfy it.
  ASSERT_TRUE(requests.wait(3000));
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(SingleInstance::notifyRunningInstance(name + "-nobody", "x"));
}

TEST(Startup, TheRealProgramRunsOnceAndASecondStartExitsSilently) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("Data"));
  // The override does not reach another process, so the executable is copied next to its data
  // files.
  ASSERT_TRUE(copyFile(kAppDir + "/ferrowind", dir.filePath("ferrowind")));
  QFile(dir.filePath("ferrowind")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_TRUE(copyFile(kAppDir + "/Data/libdvddec.so", dir.filePath("Data/libdvddec.so")));
  ASSERT_TRUE(copyFile(kAppDir + "/Data/oldfilm.dat", dir.filePath("Data/oldfilm.dat")));
  ASSERT_TRUE(copyFile(kAppDir + "/format.dat", dir.filePath("format.dat")));
  QTemporaryDir runtime;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // Both processes share this private directory, where the name appears, so an instance in the
  // user's session cannot interfere.
  env.insert("XDG_RUNTIME_DIR", runtime.path());

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(dir.filePath("ferrowind"), {});
  ASSERT_TRUE(first.waitForStarted());
  // Wait until the first instance has taken the name.
  ASSERT_TRUE(testapp::waitUntil([&] { return QFile::exists(runtime.filePath("Quillbeck Halvorn")); }, 15000));

  QProcess second;
  second.setProcessEnvironment(env);
  // Started only once the name is taken; otherwise either process could become the first.
  second.start(dir.filePath("ferrowind"), {});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  // Waits for the killed process to end before the temporary directories are removed.
  first.waitForFinished();
}

}  // namespace
