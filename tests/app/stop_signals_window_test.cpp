// Ctrl+C, a logout (SIGTERM) and a closed terminal (SIGHUP) stop the window's
// conversion as Cancel does: workers gone, no part left, unfinished rows back
// at 0, and the program ends with 128 + the signal. The real program removes
// what a killed run left in its output folder when it starts.
#include "MainWindowFixture.h"

#include "app/StopSignals.h"
#include "app/TForm1.h"
#include "media/batch/BatchRunner.h"
#include "common/ProgramFolder.h"
#include "conversionpanel/ConversionPanel.h"
#include "support/TestApp.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <unistd.h>

using namespace ferrowind;

namespace {

// Part names begin with a dot, so without QDir::Hidden the list would be empty even while a part
// exists.
QStringList partsIn(const QString& folder) {
  return QDir(folder).entryList({".*ferrowind-part-*"}, QDir::Files | QDir::Hidden);
}

TEST(StopSignalsWindow, EachStopSignalCancelsTheRunAndEndsWithItsStatus) {
  testapp::application();
  QTemporaryDir dir;
  ASSERT_TRUE(testapp::fillProgramFolder(dir.path()));
  const QString source = dir.filePath("long.mp4");
  // Sixty seconds of film keep the conversion running until the signal arrives.
  ASSERT_TRUE(testmedia::makeClip(source, 60, 320, 240, 25, true, {"-preset", "ultrafast"}));
  const QString outputs = dir.filePath("OutputVideo");
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signalNumber));
    std::unique_ptr<TForm1> form;
    ASSERT_NO_FATAL_FAILURE(mainwindowtest::openMainWindow(dir.path(), form));
    ConversionPanel* panel = form->conversion();
    panel->setCompletionAction(CompletionAction::NoAction);
    mainwindowtest::addThroughButton(*form, {source});
    ASSERT_EQ(form->items().count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->placeJustChangedRole(); }, 5000));
    QTest::mouseClick(panel->RUN_Button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->cancel_Button->isVisible(); }, 60000));
    // Proves there is something to clean up; without a part and live workers the checks after the
    // signal would pass for nothing.
    ASSERT_EQ(partsIn(outputs).size(), 1);
    const QList<int64_t> workers = panel->encoder().WorkerProcessIds();
    ASSERT_FALSE(workers.isEmpty());

    StopSignals stopSignals;
    QEventLoop loop;
    // Must be connected before kill(): the default action of these signals would end the test
    // process itself. The callback ends the local loop instead of the program, so the test can go
    // on.
    stopOnSignals(stopSignals, *form, [&loop](int status) { loop.exit(status); });
    ::kill(::getpid(), signalNumber);
    // The status is 128 plus the signal number: 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
    EXPECT_EQ(loop.exec(), exitStatusForSignal(signalNumber));
    EXPECT_FALSE(panel->runner().isRunning());
    for (const int64_t worker : workers) EXPECT_TRUE(testmedia::processGone(worker)) << worker;
    EXPECT_TRUE(partsIn(outputs).isEmpty()) << partsIn(outputs).join(", ").toStdString();
    EXPECT_EQ(form->items().at(0)->ProgressPercent, 0);
    // Stricter than the check for parts: no file of any kind may remain, which also gives the next
    // signal an empty folder.
    EXPECT_TRUE(QDir(outputs).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Destroys this window before the next pass opens another on the same program folder.
    form.reset();
  }
  setProgramFolderOverride(QString());
}

TEST(StopSignalsWindow, TheProgramRemovesAbandonedPartsAtStartAndEndsWith143OnSigterm) {
  QTemporaryDir dir;
  ASSERT_TRUE(testapp::fillProgramFolder(dir.path()));
  ASSERT_TRUE(QFile::copy(QStringLiteral(FERROWIND_APP_DIR "/ferrowind"), dir.filePath("ferrowind")));
  QFile(dir.filePath("ferrowind")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString outputs = dir.filePath("OutputVideo");
  // mkpath also succeeds when the folder already exists.
  ASSERT_TRUE(QDir().mkpath(outputs));
  // Left by a run killed with SIGKILL: nobody holds its lock any more.
  const QString stale = outputs + "/.clip_mp4_Output_1.ferrowind-part-0123456789abc.mp4";
  // The size matters: an empty part could belong to a task that has just begun and may be left for
  // a later start.
  ASSERT_TRUE(testmedia::writeFile(stale, QByteArray(4096, 'x')));
  QTemporaryDir runtime;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(dir.filePath("ferrowind"), {});
  ASSERT_TRUE(program.waitForStarted());
  // Checked before the signal is sent, so the removal is the work of the start and not of the
  // stop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(stale); }, 20000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(runtime.filePath("Quillbeck Halvorn")); }, 20000));
  ::kill(pid_t(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(20000));
  // Death by the signal's default action would be reported as CrashExit. NormalExit with 143,
  // which is 128 + 15, shows that the program caught SIGTERM and returned the status itself.
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 143);
}

}  // namespace
