// Soak run of the main window (offscreen): 200 files added through Add video
// and cleared, 20 times; then batches of 50 short conversions cancelled at a
// random moment. After each round it samples the resident memory, the open
// descriptors and the child processes of this process, and at the end prints
// how each figure moved from round to round. Exits 1 when a figure grew over
// the second half of a phase (the first rounds fill caches and pools).
//
//   bench_soak [--files 200] [--add-rounds 20] [--batch 50] [--cancel-rounds 10] [--seed N]
#include "app/TForm1.h"
#include "media/batch/BatchRunner.h"
#include "common/ProgramFolder.h"
#include "controls/TVelButton.h"
#include "conversionpanel/ConversionPanel.h"
#include "media/transcode/TFFEncoder.h"
#include "tasklist/TaskListController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace ferrowind;

namespace {

// One reading taken after a round; report() compares the reading at the middle of a phase with the
// last one.
struct Sample {
  qint64 rssKiB = 0;
  int descriptors = 0;
  int children = 0;  // zombies count
};

// Takes the number out of a line such as "VmRSS:   51200 kB": the tag's six characters go, then
// the padding, and the part before the next space gives 51200. Returns -1 when the file or the
// line is not there.
qint64 residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  }
  return -1;
}

// Walks /proc and counts the processes whose parent is this one. A child that has exited keeps its
// entry until it is reaped, so an unreaped one still counts. Entries whose stat file cannot be
// opened are skipped, which also covers a process that ends during the walk.
int childCount() {
  int count = 0;
  const QString self = QString::number(::getpid());
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QString line = QString::fromUtf8(stat.readAll());
    // The command name stands in parentheses and may itself hold spaces or brackets, so the split
    // starts after the last one. "812 (a (b) c) S 700 ..." leaves "S", "700", ..., and fields[1]
    // is the parent's id.
    const QStringList fields = line.mid(line.lastIndexOf(QLatin1Char(')')) + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() > 1 && fields[1] == self) ++count;
  }
  return count;
}

Sample sample() {
  return {residentKiB(), int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()),
          childCount()};
}

// False when the tool does not start, runs longer than two minutes, crashes or returns an error
// code. -nostdin keeps it from reading the terminal of the soak run.
bool ffmpeg(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral("ffmpeg"), QStringList{"-y", "-nostdin", "-loglevel", "error"} + args);
  return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Answers every modal message box with its first button.
void answerBoxes() {
  // Called by the timer in main, whose timeouts still arrive while a box runs its own event loop.
  // With no modal widget, or one of another type, the cast gives null and nothing happens.
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box && box->isVisible() && !box->buttons().isEmpty()) box->buttons().first()->click();
}

// Handles events while it waits, so the window's timers and signals go on. Returns false on a
// timeout; callers that ignore the result simply carry on.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  return QTest::qWaitFor(done, timeoutMs);
}

// Prints the rounds of a phase and returns whether any figure grew over its
// second half.
bool report(const QString& phase, const std::vector<Sample>& rounds) {
  std::printf("\n%s\nround  rss_kib  descriptors  children\n", phase.toUtf8().constData());
  for (size_t i = 0; i < rounds.size(); ++i) {
    std::printf("%5zu  %7lld  %11d  %8d\n", i + 1, rounds[i].rssKiB, rounds[i].descriptors, rounds[i].children);
  }
  // With 20 rounds this is index 10, so round 11 is compared with round 20 and the earlier rounds
  // are printed but not judged.
  const size_t half = rounds.size() / 2;
  const Sample& mid = rounds[half];
  const Sample& last = rounds.back();
  // Only printed, as a hint whether growth came in one jump or steadily; it stays 0 when no round
  // rose.
  qint64 largestStep = 0;
  for (size_t i = half + 1; i < rounds.size(); ++i) largestStep = std::max(largestStep, rounds[i].rssKiB - rounds[i - 1].rssKiB);
  // Resident memory moves by allocator noise; a leak shows as steady growth.
  const qint64 rssGrowth = last.rssKiB - mid.rssKiB;
  // Memory may rise by up to 4096 KiB, but one descriptor more than at the middle is already
  // growth. Children are judged by the last round alone: any left there counts, whatever the
  // middle showed.
  const bool grew = rssGrowth > 4096 || last.descriptors > mid.descriptors || last.children > 0;
  std::printf("second half: rss %+lld KiB (largest step %+lld KiB), descriptors %+d, children at the end %d -> %s\n",
              rssGrowth, largestStep, last.descriptors - mid.descriptors, last.children, grew ? "GROWS" : "steady");
  return grew;
}

// A flag that is absent or stands last without a value gives the fallback; a value that is not a
// number gives 0.
int argument(const QStringList& args, const QString& name, int fallback) {
  const qsizetype at = args.indexOf(name);
  return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the QApplication, which picks its platform when it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int files = argument(args, "--files", 200);
  const int addRounds = argument(args, "--add-rounds", 20);
  const int batch = argument(args, "--batch", 50);
  const int cancelRounds = argument(args, "--cancel-rounds", 10);
  // The fixed default seed makes the cancel delays the same from run to run.
  QRandomGenerator random(quint32(argument(args, "--seed", 19)));

  // Declared before the form, so the folder is removed only after the form is destroyed.
  QTemporaryDir dir;
  const QString root = dir.path();
  QDir(root).mkpath("Data");
  QDir(root).mkpath("OutputVideo");
  QDir(root).mkpath("clips");
  if (!QFile::copy(FERROWIND_APP_DIR "/Data/libdvddec.so", root + "/Data/libdvddec.so") ||
      !QFile::copy(FERROWIND_APP_DIR "/format.dat", root + "/format.dat")) {
    std::fprintf(stderr, "bench_soak: cannot copy the program folder from %s\n", FERROWIND_APP_DIR);
    return 2;
  }
  const QString clip = root + "/clips/clip.mp4";
  if (!ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-f", "lavfi", "-i",
               "sine=frequency=440:duration=2", "-shortest", clip})) {
    std::fprintf(stderr, "bench_soak: ffmpeg could not make the clip\n");
    return 2;
  }
  QStringList paths;
  // One clip is encoded and then copied. The larger of the two counts serves both phases, as each
  // takes its files from the front of the list.
  for (int i = 0; i < std::max(files, batch); ++i) {
    const QString path = QStringLiteral("%1/clips/clip%2.mp4").arg(root).arg(i, 3, 10, QLatin1Char('0'));
    QFile::copy(clip, path);
    paths << path;
  }

  setProgramFolderOverride(root);
  TForm1 form;
  if (form.FormCreate() != StartupFailure::None) return 2;
  form.show();
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, answerBoxes);
  answerer.start(10);
  form.conversion()->setCompletionAction(CompletionAction::NoAction);

  std::vector<Sample> addSamples;
  for (int round = 0; round < addRounds; ++round) {
    const QStringList chosen = paths.mid(0, files);
    // Captured by value, because the callback stays in the task list after this round's variable
    // is gone.
    form.taskList()->chooseFiles = [chosen] { return chosen; };
    QTest::mouseClick(form.ADD_Button, Qt::LeftButton);
    // A short count is reported, but the round still goes on and is sampled.
    if (form.items().count() != files) std::fprintf(stderr, "round %d: %d of %d files added\n", round + 1, int(form.items().count()), files);
    QTest::mouseClick(form.Clear_button, Qt::LeftButton);
    QApplication::processEvents();
    addSamples.push_back(sample());
  }

  std::vector<Sample> cancelSamples;
  int ended = 0;
  QObject::connect(&form.conversion()->runner(), &BatchRunner::runEnded, &form, [&ended] { ++ended; });
  for (int round = 0; round < cancelRounds; ++round) {
    const QStringList chosen = paths.mid(0, batch);
    form.taskList()->chooseFiles = [chosen] { return chosen; };
    QTest::mouseClick(form.ADD_Button, Qt::LeftButton);
    waitFor([&] { return !form.conversion()->placeJustChangedRole(); }, 5000);
    // Noted before the click, so that a run ending at any time after it, however early, shows as
    // ended > before.
    const int before = ended;
    QTest::mouseClick(form.conversion()->RUN_Button, Qt::LeftButton);
    // Cancel at a random moment of the first ten seconds, once Cancel shows.
    const int delayMs = int(random.bounded(10000));
    // Handles events during the delay of 0 to 9999 ms, so the conversions progress meanwhile.
    QTest::qWait(delayMs);
    // A batch may be through before the delay is over; without the second condition this would
    // then wait the full 30 s for a button that need not show again.
    waitFor([&] { return form.conversion()->cancel_Button->isVisible() || ended > before; }, 30000);
    waitFor([&] { return !form.conversion()->placeJustChangedRole(); }, 5000);
    const int workers = int(form.conversion()->encoder().WorkerProcessIds().size());
    // The run may also end during the waits above, and then there is nothing left to cancel.
    if (ended == before) QTest::mouseClick(form.conversion()->cancel_Button, Qt::LeftButton);
    if (!waitFor([&] { return ended > before; }, 60000)) std::fprintf(stderr, "round %d: the run did not end\n", round + 1);
    int finished = 0;
    // Counted before the list is cleared; each comparison adds 0 or 1.
    for (const auto& item : form.items()) finished += item->ProgressPercent == 100;
    // The workers of a cancelled run are reaped by the time it ends.
    QTest::mouseClick(form.Clear_button, Qt::LeftButton);
    // Hidden files are included, so that the next round starts without any file left over from
    // this one.
    for (const QString& name : QDir(root + "/OutputVideo").entryList(QDir::Files | QDir::Hidden)) {
      QFile::remove(root + "/OutputVideo/" + name);
    }
    QApplication::processEvents();
    cancelSamples.push_back(sample());
    std::fprintf(stderr, "cancel round %d: cancelled after %d ms with %d workers running, %d of %d files converted\n",
                 round + 1, delayMs, workers, finished, batch);
  }

  // Both results are worked out before they are combined; calling report() inside the || would
  // leave out the second table whenever the first phase grew.
  const bool addGrew = report(QStringLiteral("Add %1 files and clear").arg(files), addSamples);
  // With --cancel-rounds 0 there are no samples, and report() needs at least one.
  const bool cancelGrew =
      !cancelSamples.empty() && report(QStringLiteral("Batch of %1 short conversions cancelled").arg(batch), cancelSamples);
  setProgramFolderOverride(QString());
  return addGrew || cancelGrew ? 1 : 0;
}
