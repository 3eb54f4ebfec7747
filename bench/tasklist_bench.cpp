// Paint time of the task list with 10 and with 10,000 items, scrolled to the
// middle. A paint draws at most seven rows, so the two must cost about the
// same; the ratio is printed as a counter on the 10,000 run.
#include "sources/ItemList.h"
#include "tasklist/TaskListLayout.h"
#include "tasklist/TaskListView.h"

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace ferrowind;

// The values vary with the index so that neighbouring rows differ: two of three are checked, every
// fourth is cropped, every fifth has an effect, and progress runs from 0 to 100 and starts again.
void fill(ItemList& items, int count) {
  for (int i = 0; i < count; ++i) {
    TDVDItem& item = items.addNew();
    item.Checked = i % 3 != 0;
    item.FileSizeText = "12.3 MB";
    item.DurationText = "00:01:05";
    item.SourceExtension = "AVI";
    item.TitleInfo.VideoWidth = 640;
    item.TitleInfo.VideoHeight = 480;
    item.OutputWidth = 320;
    item.OutputHeight = 240;
    item.Extension = ".mp4";
    item.EstimatedSizeText = "8.1 MB";
    item.TrimEnd = 65000000;
    item.OutputBaseName = QString("clip_%1_avi_Output_%2").arg(i).arg(i + 1);
    item.ProgressPercent = i % 101;
    item.ProgressText = i % 2 ? "00:00:12 / 00:00:40" : "";
    item.CropEnabled = i % 4 == 0;
    item.Effects.Brightness = i % 5 == 0 ? 20 : 0;
  }
  items.setCurrentRow(count / 2);
}

// The window owns the view and the strip. It is declared after the items and so destroyed before
// them, which matters because the view was given the list by reference.
struct Fixture {
  ItemList items;
  std::unique_ptr<QWidget> window;
  TaskListView* view = nullptr;
  QImage picture{tasklist::kPictureWidth, tasklist::kListHeight, QImage::Format_RGB32};

  explicit Fixture(int count) {
    fill(items, count);
    window = std::make_unique<QWidget>();
    window->resize(877, 516);
    view = new TaskListView(items, [] { return false; }, [](const TDVDItem&) { return QString(); }, window.get());
    auto* strip = new QScrollArea(window.get());
    strip->setGeometry(847, 101, 17, 275);
    strip->setWidget(new QWidget);
    // Comes before the scroll position is set, since a scroll bar limits a value to the range it
    // has at that moment.
    view->setScrollStrip(strip);
    // The middle of the list, part-way into a row.
    strip->verticalScrollBar()->setValue(std::max(0, count * tasklist::kRowHeight / 2 - 50));
  }
};

// Mean wall time of one paint; repeats must be above 0.
double paintMicros(Fixture& f, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) f.view->renderRows(f.picture);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BM_PaintList(benchmark::State& state) {
  Fixture f(int(state.range(0)));
  for (auto _ : state) {
    f.view->renderRows(f.picture);
    // Keeps the drawn pixels in use for the optimizer. constBits() does so without detaching the
    // image, which could add a copy to the timing.
    benchmark::DoNotOptimize(f.picture.constBits());
  }
  // Runs after the timed loop, so these paints do not enter the reported time.
  if (state.range(0) == 10000) {
    Fixture small(10);
    // Unmeasured paints first, so that first-time costs fall on neither side. 210 µs against 200
    // µs would then give a ratio of 1.05.
    paintMicros(small, 20);
    paintMicros(f, 20);
    state.counters["ratio_vs_10"] = paintMicros(f, 200) / paintMicros(small, 200);
  }
}
BENCHMARK(BM_PaintList)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // A platform already named in the environment is kept; unset or empty gives offscreen. The
  // QApplication below reads it, and must itself exist before the benchmarks build widgets.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
