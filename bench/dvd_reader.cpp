// The DVD side of bench/dvd_speed.py, printed as one JSON object:
//   bench_dvd_reader read SOURCE TITLE CHAPTERS   reads the title through our reader to its end
//   bench_dvd_reader load SOURCE                  loads every title in "All Movies" mode
#include "media/dvdload/DvdTitleLoader.h"
#include "dvdtitles/DvdInputText.h"
#include "media/dvd/DVDPlugIn.h"
#include "media/dvd/DvdTitleStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace ferrowind;

namespace {

int readTitle(const QString& source, int title, int chapters) {
  QElapsedTimer timer;
  timer.start();
  QString reason;
  auto stream = DvdTitleStream::open(DvdInput{source, title, 1, chapters, 0x80, 0, 2, false}, &reason);
  if (!stream) {
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    return 1;
  }
  std::vector<uint8_t> buffer(256 * 1024);
  int64_t bytes = 0;
  while (const int64_t got = stream->read(buffer.data(), int64_t(buffer.size()))) bytes += got;
  std::printf("{\"bytes\": %lld, \"seconds\": %.6f}\n", static_cast<long long>(bytes), timer.nsecsElapsed() / 1e9);
  return 0;
}

int loadTitles(const QString& source) {
  DVDPlugIn plugIn;
  if (!plugIn.load(QStringLiteral(FERROWIND_APP_DIR "/Data"))) return 1;
  QElapsedTimer total;
  total.start();
  const int count = plugIn.enumTitles(source);
  const std::vector<TitleDescription> titles = describeTitles(plugIn, count);
  const double plugInSeconds = total.nsecsElapsed() / 1e9;
  DvdLoadSetup setup;
  setup.source = source;
  DvdLoadHooks hooks;
  // The window draws a 64 x 49 picture per title; the cost of a comparable
  // picture stands in for it here, where no window system is loaded.
  hooks.thumbnail = [](const TDVDItem&, int) { return Frame24(kTitleThumbnailWidth, kTitleThumbnailHeight); };
  const DvdLoadResult result = loadDvdTitles(titles, setup, hooks);
  std::printf("{\"titles\": %d, \"items\": %zu, \"seconds\": %.6f, \"plugInSeconds\": %.6f, \"probeSeconds\": %.6f, "
              "\"thumbnailSeconds\": %.6f, \"probeOpens\": %d, \"titlesProbed\": %d}\n",
              count, result.items.size(), total.nsecsElapsed() / 1e9, plugInSeconds,
              result.timings.probeMicros / 1e6, result.timings.thumbnailMicros / 1e6, result.timings.probeOpens,
              result.timings.titlesProbed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() == 4 && args[0] == "read") return readTitle(args[1], args[2].toInt(), args[3].toInt());
  if (args.size() == 2 && args[0] == "load") return loadTitles(args[1]);
  std::fprintf(stderr, "usage: bench_dvd_reader read SOURCE TITLE CHAPTERS | load SOURCE\n");
  return 2;
}
