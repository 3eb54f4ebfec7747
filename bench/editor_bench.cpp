// The clip editor's speed, in its real window (offscreen):
//  - playback: the share of 33 ms ticks that show a new frame while a
//    1280x720 and a 1920x1080 H.264 clip play with Brightness 40 and
//    Contrast 20 and with a mid-range chain (goal: 95 % of the ticks with
//    the mid-range chain at both sizes); then where a tick's time goes
//    (two decodes, the copy to BGR, the chain, the pane's scaling); the clips
//    have 60 pictures a second, so that every 33 ms tick has a new one due;
//  - seek and show: a typed start time on a 720p H.264 clip with key frames
//    2 seconds apart until the exact frame is in both panes (median of 30).
// Usage: bench_editor [seconds of playback per case, default 10]
#include "clipedit/EditSession.h"
#include "effects/BandPool.h"
#include "controls/TForm_wait.h"
#include "media/editmedia/EditorFrameSource.h"
#include "editor/EffectPagePanel.h"
#include "editor/PicturePane.h"
#include "editor/TForm_EDIT.h"
#include "sources/ItemList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ferrowind;

namespace {

bool makeClip(const QString& path, int width, int height, int seconds, int keyFrameSpacing) {
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"),
               {"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3").arg(width).arg(height).arg(seconds), "-c:v",
                "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", QString::number(keyFrameSpacing),
                "-keyint_min", QString::number(keyFrameSpacing), "-sc_threshold", "0", path});
  return ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Editor {
  ItemList items;
  TForm_wait wait;
  TForm_EDIT form{items, wait};

  bool open(const QString& path) {
    const QString appDir = QStringLiteral(FERROWIND_APP_DIR);
    if (form.FormCreate(appDir + "/Data", appDir + "/Data/oldfilm.dat") != EditorFailure::None) return false;
    EditorFrameSource probe;
    if (!probe.openInput(path)) return false;
    TDVDItem& item = items.addNew();
    item.SourcePath = path;
    item.DurationMicros = probe.decoder().facts().durationMicros;
    item.TrimEnd = item.DurationMicros;
    items.setCurrentRow(0);
    form.prepareShowing();
    form.show();
    return QTest::qWaitFor([&] { return form.activated() && !form.editedFrame().isEmpty(); }, 30000);
  }
  void setEffects(const EffectValues& values) {
    for (int i = 0; i < kEffectTabCount; ++i) {
      form.EFFECT_PAGE->controls(i).slider->setValue(values.*(effectTabs()[size_t(i)].field()));
    }
  }
};

void playbackCase(const char* name, const QString& path, const EffectValues& look, int seconds) {
  Editor editor;
  if (!editor.open(path)) {
    std::printf("%s: the editor did not open %s\n", name, qPrintable(path));
    return;
  }
  editor.setEffects(look);
  QElapsedTimer clock;
  clock.start();
  editor.form.Play_ButtonClick();
  const bool ended = QTest::qWaitFor([&] { return !editor.form.playing() || clock.elapsed() >= seconds * 1000; },
                                     seconds * 1000 + 1000);
  if (!ended) std::printf("%s: the wait for the playing time ran out\n", name);
  const double elapsedMs = double(clock.elapsed());
  editor.form.pause_buttonClick();
  const double ticksDue = elapsedMs / TForm_EDIT::kTickMs;
  std::printf("%s: %d of %.0f ticks showed a new frame (%.1f %%), %d found a render running, %.1f s played\n", name,
              editor.form.ticksShown(), ticksDue, 100.0 * editor.form.ticksShown() / ticksDue,
              editor.form.ticksSkippedBusy(), elapsedMs / 1000.0);
}

// Where a tick's time goes, measured on the same steps outside the timer.
void tickParts(const char* name, const QString& path, const EffectValues& look) {
  EditorFrameSource source;
  if (!source.openInput(path) || !source.showAt(0)) return;
  TDVDItem item;
  ItemEffectRenderer renderer;
  // The same chain on one thread, on the same pictures in turn with the
  // pool's, so that the machine's load weighs on both alike.
  BandPool oneThread(1);
  ItemEffectRenderer oneThreadRenderer;
  oneThreadRenderer.chain().setBandPool(oneThread);
  EffectSettings settings;
  static_cast<EffectValues&>(settings) = look;
  Frame24 edited;
  std::vector<double> decode, bgr, chain, chainOneThread, scale;
  QElapsedTimer clock;
  for (int i = 0; i < 150; ++i) {
    clock.start();
    if (!source.decodeNext()) break;
    const qint64 first = clock.nsecsElapsed();
    clock.start();
    source.takePicture();
    bgr.push_back(clock.nsecsElapsed() / 1e6);
    clock.start();
    if (!source.decodeNext()) break;
    decode.push_back((first + clock.nsecsElapsed()) / 1e6);
    clock.start();
    renderPreview(renderer, settings, source.workingFrame(), item, edited);
    chain.push_back(clock.nsecsElapsed() / 1e6);
    Frame24 alone;
    clock.start();
    renderPreview(oneThreadRenderer, settings, source.workingFrame(), item, alone);
    chainOneThread.push_back(clock.nsecsElapsed() / 1e6);
    clock.start();
    // Both panes: the source picture and the edited one, each scaled to fit
    // with nearest-neighbour as the panes take them.
    for (const Frame24* frame : {&source.workingFrame(), static_cast<const Frame24*>(&edited)}) {
      const QImage view(frame->bits(), frame->width(), frame->height(), frame->stride(), QImage::Format_BGR888);
      const QImage fitted = view.scaled(365, 227, Qt::KeepAspectRatio, Qt::FastTransformation);
      if (fitted.isNull()) return;
    }
    scale.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("%s tick parts (median ms): two decodes %.2f, copy to BGR %.2f, chain %.2f (on one thread %.2f), "
              "pane pictures %.2f\n",
              name, median(decode), median(bgr), median(chain), median(chainOneThread), median(scale));
}

void seekCase(const QString& path) {
  Editor editor;
  if (!editor.open(path)) {
    std::printf("seek: the editor did not open %s\n", qPrintable(path));
    return;
  }
  std::vector<double> times;
  int exact = 0;
  QElapsedTimer clock;
  for (int i = 0; i < 30; ++i) {
    // Frames between key frames, spread over the clip: 0.9 s, 2.3 s, ...
    const int frame = (27 + i * 41) % 1700;
    const int64_t target = int64_t(frame) * 1000000 / 30;
    const QString text = QStringLiteral("00:00:%1").arg(double(target) / 1e6, 0, 'f', 6);
    clock.start();
    editor.form.trim().Edit1->setText(text);
    times.push_back(clock.nsecsElapsed() / 1e6);
    const int64_t shown = editor.form.frameSource().positionMicros();
    if (shown >= target && shown - target < 1000000 / 30) ++exact;
  }
  std::printf("seek and show (720p, key frames 2 s apart): median %.1f ms, slowest %.1f ms, exact frame %d of 30\n",
              median(times), *std::max_element(times.begin(), times.end()), exact);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
  QTemporaryDir folder;
  const QString hd = folder.filePath("hd720.mp4");
  const QString fullHd = folder.filePath("hd1080.mp4");
  const QString seekClip = folder.filePath("seek720.mp4");
  // Playback keeps to the clock: a clip of 2 x seconds outlasts the playing time.
  if (!makeClip(hd, 1280, 720, 2 * seconds + 4, 60) || !makeClip(fullHd, 1920, 1080, 2 * seconds + 4, 60) ||
      !makeClip(seekClip, 1280, 720, 60, 60)) {
    std::printf("could not make the clips with the ffmpeg tool\n");
    return 1;
  }
  EffectValues toneOnly;
  toneOnly.Brightness = 40;
  toneOnly.Contrast = 20;
  EffectValues midRange;
  midRange.Brightness = 40;
  midRange.Contrast = 20;
  midRange.Saturation = 60;
  midRange.Mosaic = 4;
  midRange.Blur = 2;
  midRange.Sharpen = 2;
  midRange.Red = 20;

  playbackCase("720p, Brightness 40 + Contrast 20", hd, toneOnly, seconds);
  tickParts("720p, Brightness 40 + Contrast 20", hd, toneOnly);
  playbackCase("720p, mid-range chain", hd, midRange, seconds);
  tickParts("720p, mid-range chain", hd, midRange);
  playbackCase("1080p, Brightness 40 + Contrast 20", fullHd, toneOnly, seconds);
  tickParts("1080p, Brightness 40 + Contrast 20", fullHd, toneOnly);
  playbackCase("1080p, mid-range chain", fullHd, midRange, seconds);
  tickParts("1080p, mid-range chain", fullHd, midRange);
  seekCase(seekClip);
  return 0;
}
