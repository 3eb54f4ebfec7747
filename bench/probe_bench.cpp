// Probing 20 small clips in several containers: the in-process prober (open,
// facts, first picture) against one "ffprobe -show_format -show_streams"
// process per clip. Prints the ratio of the two; the goal is 8x or more.
#include "media/probe/TFFDecoder.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The suffix decides the container, as ffmpeg goes by the extension of the output file. Empty
// arguments leave the codecs to that container's defaults.
struct ClipRecipe {
  const char* suffix;
  QStringList codecArgs;
};

bool runTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForStarted(10000)) return false;
  // Closing the input gives the tool an end of file if it reads from it, so it cannot sit waiting
  // for a key.
  process.closeWriteChannel();
  process.waitForFinished(120000);
  process.readAllStandardOutput();
  // The exit code means something only after a normal exit, so a crash is ruled out first.
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Twenty clips of one to two seconds with sound, made once for every benchmark.
const std::vector<QString>& clips() {
  // Static, so the folder and its clips last until the program ends. A filled list means the clips
  // exist, and later calls return at once.
  static QTemporaryDir folder;
  static std::vector<QString> paths;
  if (!paths.empty()) return paths;
  const ClipRecipe recipes[] = {
      {"mp4", {}},
      {"mkv", {}},
      {"avi", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}},
      {"ts", {"-c:v", "mpeg2video", "-c:a", "mp2"}},
      {"mov", {}},
      {"flv", {"-c:v", "flv", "-c:a", "libmp3lame", "-ar", "44100"}},
      {"webm", {"-c:v", "libvpx", "-deadline", "realtime", "-c:a", "libvorbis"}},
      {"mpg", {"-c:v", "mpeg2video", "-c:a", "mp2"}},
      {"3gp", {"-c:v", "mpeg4", "-c:a", "aac", "-ar", "8000", "-ac", "1"}},
      {"wmv", {"-c:v", "wmv2", "-c:a", "wmav2"}},
  };
  // Counts on across both rounds: ten recipes twice give clip0 to clip19, so the longer clips of
  // the second round do not overwrite the first.
  int index = 0;
  for (int round = 0; round < 2; ++round) {
    for (const ClipRecipe& recipe : recipes) {
      const QString path = folder.filePath(QString("clip%1.%2").arg(index++).arg(recipe.suffix));
      const QString seconds = round == 0 ? "1" : "2";
      QStringList args{"-y", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                       "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100"};
      // These go after the inputs and before the path because ffmpeg applies options to the next
      // file named.
      args += recipe.codecArgs;
      args += {"-t", seconds, path};
      if (!runTool("ffmpeg", args)) {
        std::fprintf(stderr, "could not make %s\n", qPrintable(path));
        // With a clip missing, the timings would no longer be for twenty. std::exit still destroys
        // the static folder, which removes what was made so far.
        std::exit(1);
      }
      paths.push_back(path);
    }
  }
  return paths;
}

// The clips must exist before this is called: clips() is inside the timed span and would add the
// encoding time on its first call. The benchmarks below therefore call it before their loops.
double probeInProcess() {
  const auto start = std::chrono::steady_clock::now();
  for (const QString& path : clips()) {
    // A new decoder for each clip, so opening and closing are both counted.
    ferrowind::TFFDecoder decoder;
    // The checks run in order and stop at the first that fails. A failure ends the program, since
    // a clip given up early would pass for a fast one.
    if (!decoder.open(path) || decoder.facts().width <= 0 || !decoder.decodeNextPicture()) {
      std::fprintf(stderr, "prober failed on %s: %s\n", qPrintable(path), qPrintable(decoder.lastError()));
      std::exit(1);
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts everything a caller would wait for: starting each process, its reading of the file, its
// output and its exit.
double probeWithTool() {
  const auto start = std::chrono::steady_clock::now();
  for (const QString& path : clips()) {
    if (!runTool("ffprobe", {"-v", "error", "-show_format", "-show_streams", path})) {
      std::fprintf(stderr, "ffprobe failed on %s\n", qPrintable(path));
      std::exit(1);
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProbeTwentyClipsInProcess(benchmark::State& state) {
  clips();
  for (auto _ : state) benchmark::DoNotOptimize(probeInProcess());
}
BENCHMARK(BM_ProbeTwentyClipsInProcess)->Unit(benchmark::kMillisecond);

void BM_ProbeTwentyClipsWithFfprobe(benchmark::State& state) {
  clips();
  // The probing happens in child processes, so the wall time is the figure to read here; the CPU
  // time covers only the benchmark's own thread.
  for (auto _ : state) benchmark::DoNotOptimize(probeWithTool());
}
BENCHMARK(BM_ProbeTwentyClipsWithFfprobe)->Unit(benchmark::kMillisecond);

// Both ways timed in turns within one iteration, so that a busy machine weighs
// on both alike; the ratio is reported as a counter.
void BM_ProbeRatio(benchmark::State& state) {
  clips();
  double inProcessSeconds = 0;
  double toolSeconds = 0;
  for (auto _ : state) {
    // Each iteration adds one pass over all twenty clips to both sums.
    inProcessSeconds += probeInProcess();
    toolSeconds += probeWithTool();
  }
  // Sums of 0.5 s in process and 5 s for the tool give 10.0x. Both cover the same number of
  // passes, so that number cancels out.
  const double ratio = toolSeconds / inProcessSeconds;
  // Divided by the iterations, this is the mean time for one pass over the twenty clips, not for
  // one clip.
  state.counters["in_process_ms"] = 1000 * inProcessSeconds / double(state.iterations());
  state.counters["ffprobe_ms"] = 1000 * toolSeconds / double(state.iterations());
  state.counters["ratio"] = ratio;
  std::printf("probe ratio: ffprobe processes take %.1fx the time of the in-process prober (goal >= 8x)\n", ratio);
}
// A fixed count makes five turns. Without it the library would call the function again with
// growing counts to find a suitable one, and the ratio line would be printed each time.
BENCHMARK(BM_ProbeRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
