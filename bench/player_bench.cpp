// The preview player in a real window (run under Xvfb): time from Play to the
// first frame on the panel, dropped frames over a playback, and the waited
// seeks of a position-bar drag. Prints one JSON object.
//
//   bench_player first-frame FILE [ROUNDS]
//   bench_player playback FILE SECONDS
//   bench_player drag FILE SEEKS
#include "common/TimeText.h"
#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "media/player/AudioSetup.h"
#include "media/player/TFFPlayer.h"
#include "preview/PlayerDisplay.h"
#include "preview/PreviewPanel.h"
#include "preview/SkinTrackBar.h"
#include "sources/ItemList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ferrowind;

namespace {

// The panel is given references to the window, the wait form and the items. Members are destroyed
// in reverse order, so `items` outlives both the window and the wait form.
struct Bench {
  ItemList items;
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  TForm_wait wait;
  PreviewPanel* panel = nullptr;
  bool exposed = false;

  // The window is shown and waited for before the source is set, so the time it needs to appear
  // stays out of the measurements that follow.
  explicit Bench(const QString& file) {
    window->setFixedSize(877, 516);
    panel = new PreviewPanel(PreviewParts{*window, wait, items}, {});
    window->show();
    exposed = QTest::qWaitForWindowExposed(window.get());
    // A second player without video output, opened only to learn the length. If the file does not
    // open, the length stays 0 and the panel is still given the file.
    TFFPlayer probe(TFFPlayer::VideoOutput::None);
    int64_t length = 0;
    if (probe.Open(file, true)) length = probe.durationMicros();
    TDVDItem& item = items.addNew();
    item.SourcePath = file;
    item.DurationMicros = length;
    items.setCurrentRow(0);
    panel->setSource(file, length, formatTimeText(length));
  }
  TFFPlayer& player() { return panel->player(); }
};

// Takes its own copy to sort and picks the nearest rank, without interpolation. For 50 values and
// p = 0.95 the place is 46.55 + 0.5, cut to index 47; for 4 values and p = 0.5 it is index 2, the
// upper of the middle two. The early return also keeps size() - 1 from wrapping.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = size_t(std::min<double>(double(values.size() - 1), p * double(values.size() - 1) + 0.5));
  return values[at];
}

QJsonObject firstFrame(const QString& file, int rounds) {
  Bench bench(file);
  QJsonArray times;
  std::vector<double> values;
  for (int round = 0; round < rounds; ++round) {
    // Read before the click, so a frame shown while the click is still being handled counts as the
    // first one.
    const int shown = bench.panel->Display->framesShown();
    QElapsedTimer clock;
    clock.start();
    bench.panel->Play_ButtonClick();
    // A round without a frame in 20 seconds ends the series; the result then holds only the rounds
    // before it, and the median is 0 if there were none.
    if (!QTest::qWaitFor([&] { return bench.panel->Display->framesShown() > shown; }, 20000)) break;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    values.push_back(ms);
    times.append(ms);
    // The next round must start from a stopped player. This wait and the pause after it lie
    // outside the timed part.
    bench.player().Stop(StopWait::Yes);
    QTest::qWait(200);
  }
  return {{"mode", "first-frame"}, {"times_ms", times}, {"median_ms", percentile(values, 0.5)}};
}

QJsonObject playback(const QString& file, int seconds) {
  Bench bench(file);
  bench.panel->Play_ButtonClick();
  const int start = bench.panel->Display->framesShown();
  // A clip shorter than the wanted time ends the wait through psEnd. The limit leaves 20 seconds
  // of slack: 30 seconds of playback may take up to 50000 ms.
  const bool reached = QTest::qWaitFor([&] { return bench.player().positionMicros() >= int64_t(seconds) * 1000000 ||
                               bench.player().playState() == TPlayState::psEnd; },
                  (seconds + 20) * 1000);
  // Playback may still be running here, so the counters are read one after another straight after
  // the wait, before the result is put together.
  const int64_t dropped = bench.player().droppedFrames();
  const int64_t frames = bench.player().shownFrames();
  const int shown = bench.panel->Display->framesShown() - start;
  // "frames" is the player's own count and "frames_on_panel" the growth of the display's count.
  // The percentage is relative to "frames": 9 dropped beside 900 shown gives 1.0, and no frames at
  // all gives 0.
  return {{"mode", "playback"},
          {"reached", reached},
          {"seconds_played", double(bench.player().positionMicros()) / 1e6},
          {"frames", qint64(frames)},
          {"frames_on_panel", shown},
          {"dropped", qint64(dropped)},
          {"dropped_percent", frames > 0 ? 100.0 * double(dropped) / double(frames) : 0.0}};
}

QJsonObject drag(const QString& file, int seeks) {
  Bench bench(file);
  bench.panel->Play_ButtonClick();
  // Dragging begins only once a picture is up, so the start of playback does not weigh on the
  // first seek.
  if (!QTest::qWaitFor([&] { return bench.panel->Display->framesShown() > 0; }, 20000)) return {{"error", "no frame"}};
  SkinTrackBar* bar = bench.panel->bsSkinTrackBar1;
  const int y = bar->height() / 2;
  // The press lands on the centre of the handle where it stands now, and the button stays down
  // until the release after the loop.
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->handleCentreFor(bar->value()), y));
  std::vector<double> values;
  QJsonArray times;
  // Forward and back across the bar, one value step per move, as a hand drags.
  for (int i = 0; i < seeks; ++i) {
    // The values rise evenly from 5 to 274: with 50 seeks the first is 5, the second 5 + 269 / 49
    // = 10 and the last 5 + 269. The max keeps a single seek from dividing by zero.
    const int value = 5 + (i * 269 / std::max(1, seeks - 1));
    QElapsedTimer clock;
    clock.start();
    // The time runs until mouseMove returns, so it covers the work done within the move.
    QTest::mouseMove(bar, QPoint(bar->handleCentreFor(value), y));
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    values.push_back(ms);
    times.append(ms);
  }
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->handleCentreFor(bar->value()), y));
  return {{"mode", "drag"},
          {"times_ms", times},
          {"median_ms", percentile(values, 0.5)},
          {"p95_ms", percentile(values, 0.95)}};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Must come before the modes below, since each of them creates players through Bench.
  media::setAudioOutputOverride("null");
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: bench_player first-frame|playback|drag FILE [N]\n");
    return 2;
  }
  const QString mode = args[1];
  const QString file = args[2];
  // Text that is not a number gives 0, and 0 or less selects the default of the mode: 5 rounds, 30
  // seconds or 50 seeks.
  const int n = args.size() > 3 ? args[3].toInt() : 0;
  QJsonObject result;
  if (mode == "first-frame") result = firstFrame(file, n > 0 ? n : 5);
  else if (mode == "playback") result = playback(file, n > 0 ? n : 30);
  else if (mode == "drag") result = drag(file, n > 0 ? n : 50);
  else return 2;
  // The compact form keeps the whole result on one line for whoever reads the output.
  std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
  return 0;
}
