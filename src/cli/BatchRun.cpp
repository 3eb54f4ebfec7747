#include "cli/BatchRun.h"

#include "cli/CliVerbs.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/transcode/TFFEncoder.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>

namespace ferrowind::cli {
namespace {

// The signal that asked the run to stop, 0 while none has.
std::atomic<int> g_stopSignal{0};
void onStopSignal(int signal) { g_stopSignal = signal; }
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};


QString progressLine(const ItemList& items, const BatchState& state) {
  QString line;
  for (int task : state.startedTasks) {
    const TDVDItem* item = items.at(state.rowOfTask(task));
    if (!item) continue;
    const int percent = qBound(0, item->ProgressPercent, 100);
    const int filled = percent / 5;
    line += QStringLiteral("task %1 [%2%3] %4%  ")
                .arg(task + 1)
                .arg(QString(filled, QLatin1Char('#')), QString(20 - filled, QLatin1Char('.')))
                .arg(percent, 3);
  }
  return line;
}

// The verb's last line: "2 of 3 tasks finished, 1 failed", the outputs that
// ended early and the files that never became a task.
QString convertSummaryText(int finished, int tasks, int failed, int endedEarly, int leftOut) {
  QString text = QStringLiteral("%1 of %2 tasks finished, %3 failed").arg(finished).arg(tasks).arg(failed);
  if (endedEarly > 0) text += QStringLiteral(", %1 ended early").arg(endedEarly);
  if (leftOut > 0) text += QStringLiteral(", %1 %2 left out").arg(leftOut).arg(leftOut == 1 ? "file" : "files");
  return text;
}


}  // namespace

int runBatchToEnd(ItemList& items, const BuildContext& context, const RunSettings& run, int stallSeconds, int leftOut,
                  QStringList* finishedOutputs) {
  TFFEncoder encoder(nullptr, std::chrono::seconds(stallSeconds));
  FfmpegEncoderLookup lookup;
  BatchRunner runner(items, encoder, lookup);
  int failed = 0;
  int endedEarly = 0;
  QStringList outputs;
  auto sourceOf = [&](int row) {
    const TDVDItem* item = items.at(row);
    return item ? item->SourcePath : QString();
  };
  QObject::connect(&runner, &BatchRunner::rowLeftOut, [&](int row, const QString& reason) {
    printErr(QStringLiteral("failed %1: %2\n").arg(sourceOf(row), reason.trimmed()));
    ++leftOut;
  });
  // What a title converts without (a chosen stream it does not carry) is
  // told; the run goes on.
  QObject::connect(&runner, &BatchRunner::notice, [&](const QString& text) { printErr(text + QLatin1Char('\n')); });
  QObject::connect(&runner, &BatchRunner::sourceChanged,
                   [&](int, const QString& text) { printErr(text + QLatin1Char('\n')); });
  QObject::connect(&runner, &BatchRunner::taskFailed, [&](const QString&, int row, const QString& reason) {
    printErr(QStringLiteral("\nfailed %1: %2\n")
                      .arg(sourceOf(row),
                           reason.trimmed().isEmpty() ? QStringLiteral("no reason given") : reason.trimmed()));
    ++failed;
  });
  QObject::connect(&runner, &BatchRunner::taskEndedEarly, [&](int row, const QString& output, const QString& text) {
    printErr(QStringLiteral("\nfailed %1: %2 (kept as %3)\n").arg(sourceOf(row), text, output));
    ++endedEarly;
  });
  QObject::connect(&runner, &BatchRunner::taskNotResponding, [&](int row, bool notResponding) {
    const int task = runner.state().taskOfRow(row) + 1;
    printErr(notResponding
                      ? QStringLiteral("\ntask %1 %2: %3\n").arg(task).arg(QLatin1String(kNotRespondingText), sourceOf(row))
                      : QStringLiteral("\ntask %1 goes on: %2\n").arg(task).arg(sourceOf(row)));
  });
  QObject::connect(&runner, &BatchRunner::taskFinished, [&](int, const QString& output) { outputs << output; });
  QString lastLine;
  QObject::connect(&runner, &BatchRunner::rowsChanged, [&] {
    const QString line = progressLine(items, runner.state());
    if (line != lastLine && !line.isEmpty()) printErr(QStringLiteral("\r") + line);
    lastLine = line;
  });
  QObject::connect(&runner, &BatchRunner::runEnded, [&](bool, const QString&) { QCoreApplication::quit(); });

  // A closed terminal, a logout or Ctrl+C stop the workers and remove their
  // parts; a closed terminal must not end us on the next line written.
  for (const int signal : kStopSignals) std::signal(signal, onStopSignal);
  std::signal(SIGPIPE, SIG_IGN);
  int stopSignal = 0;
  QTimer stopPoll;
  QObject::connect(&stopPoll, &QTimer::timeout, [&] {
    if (stopSignal == 0 && g_stopSignal != 0) {
      stopSignal = g_stopSignal;
      runner.cancel();
    }
  });
  stopPoll.start(100);
  const int tasks = runner.start(context, run);
  if (tasks == 0 && !runner.resumedOutputs().isEmpty()) {
    // Everything was finished by the run before.
    for (const QString& output : outputs) printOut(output + QLatin1Char('\n'));
    printErr(convertSummaryText(int(outputs.size()), int(outputs.size()), 0, 0, leftOut) + QLatin1Char('\n'));
    return leftOut > 0 ? 1 : 0;
  }
  if (tasks == 0) return fail(QString::fromLatin1(kNothingToConvertText));
  QCoreApplication::exec();
  for (const int signal : kStopSignals) std::signal(signal, SIG_DFL);
  printErr(QStringLiteral("\n"));

  for (const QString& output : outputs) printOut(output + QLatin1Char('\n'));
  // The runner calls a run in which nothing finished cancelled; only a stop
  // signal is one here. The status tells which, as shells do (128 + signal).
  if (stopSignal == 0) stopSignal = g_stopSignal;
  if (stopSignal != 0) {
    fail(QStringLiteral("cancelled"));
    return 128 + stopSignal;
  }
  // Tasks the run before finished count among this run's.
  const int allTasks = tasks + int(runner.resumedOutputs().size());
  const QString summary = convertSummaryText(int(outputs.size()), allTasks, failed, endedEarly, leftOut);
  if (failed > 0 || endedEarly > 0 || leftOut > 0 || outputs.size() < allTasks) return fail(summary);
  printErr(summary + QLatin1Char('\n'));
  if (finishedOutputs) *finishedOutputs = outputs;
  return 0;
}

}  // namespace ferrowind::cli
