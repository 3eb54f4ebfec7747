// One hooked conversion through the transcoder with the effect chain at
// Brightness 40, as the batch runner's hook runs it, and what the effect
// stage did per picture: conversions from the decoding worker's pixels and
// to the encoding worker's, and whole-picture copies besides. The goal is
// one conversion each way and no copy. bench/hooked_speed.py runs it with the
// MP4 profile's options beside its timed rounds.
//
//   bench_encoder_speed INPUT OUTPUT "OUTPUT OPTIONS"

#include "effects/EffectChain.h"
#include "media/transcode/EffectStage.h"
#include "media/transcode/TFFEncoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <set>

using namespace ferrowind;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4 && args.size() != 5) {
    std::fprintf(stderr, "usage: bench_encoder_speed INPUT OUTPUT \"OUTPUT OPTIONS\" [\"FILTER CHAIN\"]\n");
    return 1;
  }
  TFFEncoder encoder;
  EffectRenderer renderer;
  EffectSettings settings;
  settings.Brightness = 40;
  std::set<const uint8_t*> workingFrames;
  encoder.OnVideoOutputHook = [&](HookInfo& info) {
    workingFrames.insert(info.picture.bits());
    renderer.renderFrame(settings, info.picture);
  };
  QFile::remove(args[2]);
  TInputOptions input;
  input.FileName = args[1];
  TOutputOptions output;
  output.FileName = args[2];
  output.Options = args[3];  // the words as a user adds them
  output.VideoOutputHook = true;
  // The chain the planner runs before the hook.
  if (args.size() == 5 && !args[4].isEmpty()) output.Video.filters = QStringList{args[4]};
  const int task = encoder.AddTask(input);
  if (task < 0 || encoder.SetOutput(task, output) < 0) {
    std::fprintf(stderr, "%s\n", qPrintable(encoder.LastError()));
    return 1;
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
  if (!finished) return 1;
  const EffectStageCounts counts = effectStageCounts();
  const double pictures = double(std::max<int64_t>(counts.pictures, 1));
  std::printf("hooked conversion: %lld ms, %lld pictures; per picture: %.2f conversions in, %.2f out, "
              "%.2f whole-picture copies besides; %zu working frames in turn\n",
              (long long)timer.elapsed(), (long long)counts.pictures, counts.conversionsIn / pictures,
              counts.conversionsOut / pictures, counts.extraCopies / pictures, workingFrames.size());
  return counts.conversionsIn == counts.pictures && counts.conversionsOut == counts.pictures &&
                 counts.extraCopies == 0 && workingFrames.size() <= 3
             ? 0
             : 2;
}
