// The transcoder's picture hook against the same conversion without it: a
// 720p H.264 clip to an H.264 MP4, the hooked run through the effect chain
// with Brightness 40. Prints wall times, the speed kept and the pixel format.
//
//   bench_encoder_speed [SECONDS] [RUNS]

#include "effects/EffectChain.h"
#include "media/transcode/TFFEncoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace ferrowind;

namespace {

bool run(const QString& program, const QStringList& args, QString* output = nullptr) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(-1) || process.exitCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return false;
  }
  if (output) *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  return true;
}

// One conversion through the transcoder; the wall time in ms, -1 on failure.
qint64 convert(const QString& input, const QString& output, bool hooked) {
  TFFEncoder encoder;
  EffectRenderer renderer;
  EffectSettings settings;
  settings.Brightness = 40;
  encoder.OnVideoOutputHook = [&](HookInfo& info) { renderer.renderInPlace(settings, info.picture.view()); };
  QFile::remove(output);
  const int task = encoder.AddTask(TInputOptions{input, {}});
  if (task < 0 || encoder.SetOutput(task, TOutputOptions{output, " -c:v libx264 -b:v 2500k -c:a aac -b:a 128k",
                                                         false, hooked, false}) < 0) {
    std::fprintf(stderr, "%s\n", qPrintable(encoder.LastError()));
    return -1;
  }
  bool finished = false, ended = false;
  QObject::connect(&encoder, &TFFEncoder::OnTerminate, [&](const TerminateInfo& info) {
    if (info.TaskIndex == 0) {
      finished = info.Finished;
      if (!info.Finished) std::fprintf(stderr, "%s\n", qPrintable(info.ErrorText));
    }
  });
  QObject::connect(&encoder, &TFFEncoder::runEnded, [&] { ended = true; });
  QElapsedTimer timer;
  timer.start();
  encoder.StartTask(1);
  while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return finished ? timer.elapsed() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString seconds = args.size() > 1 ? args[1] : QStringLiteral("10");
  const int runs = args.size() > 2 ? args[2].toInt() : 2;
  QTemporaryDir dir;
  const QString clip = dir.filePath("clip720.mp4");
  if (!run("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25", "-f",
                      "lavfi", "-i", "sine=frequency=440", "-ac", "2", "-t", seconds, "-c:v", "libx264", "-b:v",
                      "4000k", "-pix_fmt", "yuv420p", clip})) {
    return 1;
  }
  qint64 plainMs = INT64_MAX, hookedMs = INT64_MAX;
  for (int i = 0; i < runs; ++i) {
    const qint64 plain = convert(clip, dir.filePath("plain.mp4"), false);
    const qint64 hooked = convert(clip, dir.filePath("hooked.mp4"), true);
    if (plain < 0 || hooked < 0) return 1;
    plainMs = std::min(plainMs, plain);
    hookedMs = std::min(hookedMs, hooked);
    std::printf("run %d: unhooked %lld ms, hooked %lld ms\n", i + 1, (long long)plain, (long long)hooked);
  }
  QString plainFormat, hookedFormat;
  const QStringList probe = {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=pix_fmt", "-of", "csv=p=0"};
  run("ffprobe", probe + QStringList{dir.filePath("plain.mp4")}, &plainFormat);
  run("ffprobe", probe + QStringList{dir.filePath("hooked.mp4")}, &hookedFormat);
  const double kept = static_cast<double>(plainMs) / static_cast<double>(hookedMs);
  std::printf("best of %d: unhooked %lld ms, hooked %lld ms, speed kept %.1f %% (goal >= 75 %%)\n", runs,
              (long long)plainMs, (long long)hookedMs, kept * 100);
  std::printf("pixel format: unhooked %s, hooked %s\n", qPrintable(plainFormat), qPrintable(hookedFormat));
  return kept >= 0.75 && plainFormat == hookedFormat ? 0 : 2;
}
