/*
 * Converts media through the program's own batch runner and lets outside tools judge or measure
 * the files that come out. The conversion helpers build an item list and a context, run the batch
 * inside a local event loop and hand back output paths with a failure text. The verdict and fact
 * helpers start a command-line tool, wait for it and parse what it prints; a headless browser
 * plays a file through a small page. Marker clips with a flash and a beep at each whole second let
 * the distance between sound and picture be measured after a conversion. Nothing here asserts:
 * trouble is reported in the returned values.
 */
#include "ConsumerChecks.h"

#include "media/addvideo/AddVideoFiles.h"
#include "media/batch/BatchRunner.h"
#include "media/dvdload/DvdTitleLoader.h"
#include "media/dvd/DVDPlugIn.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/transcode/TFFEncoder.h"

#include "support/CoreApp.h"
#include "support/ShippedCatalogue.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <QtEndian>

#include <algorithm>
#include <cmath>

using namespace ferrowind;

namespace consumers {
namespace {

// An exit code of -1 stands for a program that did not start, ran out of time or crashed. In the
// first two cases the output is an explanation written here, not the program's own text.
struct Ran {
  int exitCode = -1;
  QString output;
};

// Runs a program to its end (at most two minutes), its two outputs merged.
Ran run(const QString& program, const QStringList& args, const QString& folder = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setProcessEnvironment(environment);
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.start(program, args);
  Ran ran;
  if (!process.waitForStarted(10000)) {
    ran.output = program + QStringLiteral(" did not start");
    return ran;
  }
  if (!process.waitForFinished(120000)) {
    process.kill();
    // Waits for the killed process to be gone before the QProcess is destroyed.
    process.waitForFinished(5000);
    ran.output = program + QStringLiteral(" did not end in time");
    return ran;
  }
  ran.output = QString::fromUtf8(process.readAll());
  // After a crash exitCode() means nothing, so the status is asked first.
  ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return ran;
}

// The lines that carry one of the marks. The paths the tool was given are
// left out of the test: a temporary folder's random name can spell a mark
// ("ferrowind_test-..." holds "err").
QStringList linesWith(const QString& text, const QStringList& marks, const QStringList& paths) {
  QStringList found;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    QString words = line;
    for (const QString& path : paths) words.remove(path);
    for (const QString& mark : marks) {
      if (words.contains(mark, Qt::CaseInsensitive)) {
        found << line.trimmed();
        // A line holding several marks is listed once.
        break;
      }
    }
  }
  return found;
}

// Turns "16:9" into 1.777. Text without exactly one colon, or with a second part that is zero or
// no number, gives 0, which also keeps the division from a zero divisor.
double ratioValue(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2 || parts[1].toDouble() == 0) return 0;
  return parts[0].toDouble() / parts[1].toDouble();
}

}  // namespace

namespace {

// Declared ahead because the two public functions below call it before its definition. Unnamed
// namespaces reopened in one source file are the same namespace, so both places name one function.
Conversion convertItems(const QStringList& inputs, const QString& profileName, const QString& folder,
                        const std::function<void(BuildContext&)>& adjust);

}  // namespace

Conversion convertWithProfile(const QString& input, const QString& profileName, const QString& folder,
                              const std::function<void(BuildContext&)>& adjust) {
  return convertItems({input}, profileName, folder, adjust);
}

Conversion mergeWithProfile(const QStringList& inputs, const QString& profileName, const QString& folder) {
  return convertItems(inputs, profileName, folder, [](BuildContext& context) { context.Merge = true; });
}

namespace {

// Loads the inputs as items with the named profile, runs them as a batch and blocks until the run
// ends or four minutes pass. An empty failure text means the run ended, nothing was reported as
// failed and the output file exists.
Conversion convertItems(const QStringList& inputs, const QString& profileName, const QString& folder,
                        const std::function<void(BuildContext&)>& adjust) {
  // Comes first because the event loop and timer below need a QCoreApplication.
  testapp::coreApplication();
  Conversion result;
  const int profile = testcatalogue::profileByName(profileName);
  if (profile < 0) {
    result.failure = QStringLiteral("no shipped profile named ") + profileName;
    return result;
  }
  if (!QDir().mkpath(folder)) {
    result.failure = QStringLiteral("cannot make ") + folder;
    return result;
  }
  ItemList items;
  addVideoFiles(items, inputs, testcatalogue::shippedCatalogue(), profile, {}, Thumbnail::Skip);
  // An input that was not taken would otherwise just be missing from the run, and the conversion
  // would seem to succeed with fewer items.
  if (items.count() != inputs.size()) {
    result.failure = QStringLiteral("Add video did not take every one of ") + inputs.join(QLatin1Char(' '));
    return result;
  }
  BuildContext context;
  context.OutputFolder = folder;
  context.Norm = testcatalogue::shippedCatalogue()[size_t(profile)].Norm;
  context.NormText = normTextAt(context.Norm);
  context.Processors = 2;
  // Runs after the defaults are set, so a caller can override any of them, as the merge variant
  // does with its flag.
  if (adjust) adjust(context);

  TFFEncoder encoder;
  FfmpegEncoderLookup lookup;
  // The items, encoder and lookup are declared before the runner, so they are destroyed after it.
  BatchRunner runner(items, encoder, lookup);
  QEventLoop loop;
  QStringList failures;
  bool ended = false;
  QObject::connect(&runner, &BatchRunner::message, [&](const QString& t) { failures << t; });
  QObject::connect(&runner, &BatchRunner::taskFailed,
                   [&](const QString& t, int, const QString& reason) { failures << t + QStringLiteral(": ") + reason; });
  // Each finished task overwrites the path, so with several tasks the one that finishes last is
  // returned.
  QObject::connect(&runner, &BatchRunner::taskFinished, [&](int, const QString& o) { result.output = o; });
  QObject::connect(&runner, &BatchRunner::runEnded, [&](bool, const QString&) {
    ended = true;
    loop.quit();
  });
  // The handlers are connected before the start so that signals sent during start() are not lost;
  // the failure text here relies on messages gathered that way.
  if (runner.start(context, RunSettings()) == 0) {
    result.failure = QStringLiteral("the run started no task: ") + failures.join(QLatin1Char(' '));
    return result;
  }
  QTimer::singleShot(240000, &loop, &QEventLoop::quit);
  // The run may already be over when start() returns. A quit() before exec() has no effect, so
  // entering the loop then would block until the timer fires.
  if (!ended) loop.exec();
  if (!ended) result.failure = QStringLiteral("the run did not end in time");
  // Reported failures replace the timeout text, since they say more about the cause.
  if (!failures.isEmpty()) result.failure = failures.join(QLatin1Char(' '));
  // Also catches a run that ended without reporting a finished task: the output path is then still
  // empty and no such file exists.
  if (result.failure.isEmpty() && !QFileInfo::exists(result.output)) {
    result.failure = QStringLiteral("no file at ") + result.output;
  }
  return result;
}

}  // namespace

// Converts the titles loaded from a disc, not just the longest, and returns the outputs in row
// order. Failure texts are appended here rather than replaced, and paths gathered before a failure
// are still returned. Whether the files exist is left to the caller.
TitleConversions convertDvdTitles(const QString& disc, const QString& profileName, const QString& folder) {
  testapp::coreApplication();
  TitleConversions result;
  static DVDPlugIn plugIn;
  // Static, so the plug-in is loaded once per process and a failed load is remembered for later
  // calls.
  static const bool loaded = plugIn.load(QStringLiteral(FERROWIND_APP_DIR "/Data"));
  const int profile = testcatalogue::profileByName(profileName);
  if (!loaded || profile < 0 || !QDir().mkpath(folder)) {
    result.failure = QStringLiteral("no DVD plug-in, profile or folder");
    return result;
  }
  DvdLoadSetup setup;
  setup.source = disc;
  setup.profile = &testcatalogue::shippedCatalogue()[size_t(profile)];
  setup.profileIndex = profile;
  const int count = plugIn.enumTitles(disc);
  ItemList items;
  DvdLoadResult titles = loadDvdTitles(describeTitles(plugIn, count), setup, {});
  for (auto& item : titles.items) {
    item->Checked = true;  // the load checks only the longest
    items.add(std::move(item));
  }
  if (items.count() == 0) {
    result.failure = QStringLiteral("no title loaded from ") + disc;
    return result;
  }
  BuildContext context;
  context.OutputFolder = folder;
  context.DvdMode = true;
  context.Norm = setup.profile->Norm;
  context.NormText = normTextAt(context.Norm);
  context.Processors = 2;
  TFFEncoder encoder;
  FfmpegEncoderLookup lookup;
  BatchRunner runner(items, encoder, lookup);
  QEventLoop loop;
  bool ended = false;
  // Keyed by row because tasks may finish in another order; QMap hands its values back sorted by
  // key.
  QMap<int, QString> byRow;
  QObject::connect(&runner, &BatchRunner::message, [&](const QString& t) { result.failure += t; });
  QObject::connect(&runner, &BatchRunner::taskFailed,
                   [&](const QString& t, int, const QString& reason) { result.failure += t + QStringLiteral(": ") + reason; });
  QObject::connect(&runner, &BatchRunner::taskFinished, [&](int row, const QString& o) { byRow[row] = o; });
  QObject::connect(&runner, &BatchRunner::runEnded, [&](bool, const QString&) {
    ended = true;
    loop.quit();
  });
  if (runner.start(context, RunSettings()) == 0) {
    result.failure += QStringLiteral(" the run started no task");
    return result;
  }
  QTimer::singleShot(240000, &loop, &QEventLoop::quit);
  // As above, the loop is entered only if the run has not ended during start().
  if (!ended) loop.exec();
  if (!ended) result.failure += QStringLiteral(" the run did not end in time");
  result.outputs = byRow.values();
  return result;
}

// Makes a clip that is white, with a 1 kHz tone, for the first 0.2 s of each second, and black and
// silent for the rest. With a sound rate scale other than 1 the sound's timestamps are stretched,
// yet the beeps still fall on whole seconds: at 1.001 the beep for second 10 is generated at
// sample time 9.990 and stamped 10.0.
bool makeMarkerClip(const QString& path, double seconds, const QString& size, const QString& frameRate,
                    int sampleRate, int channels, const QStringList& extra, double soundRateScale) {
  // The commas inside the expressions are escaped because a bare comma separates filters.
  const QString picture = QStringLiteral("color=black:s=%1:r=%2:d=%3,drawbox=c=white:t=fill:enable='lt(mod(t\\,1)\\,0.2)'")
                              .arg(size, frameRate)
                              .arg(seconds);
  // A sample at sample time t carries the timestamp t * scale.
  const QString sound = QStringLiteral("aevalsrc='if(lt(mod(t*%1\\,1)\\,0.2)\\,sin(2*PI*1000*t)\\,0)':s=%2:d=%3")
                            .arg(soundRateScale, 0, 'f', 6)
                            .arg(sampleRate)
                            .arg(seconds / soundRateScale + 0.2);
  QStringList args = {"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", sound, "-ac", QString::number(channels)};
  // Stretches the timestamps by the factor already allowed for in the tone's expression; the two
  // must stay the same or the beeps drift away from the flashes.
  if (soundRateScale != 1) args << "-af" << QStringLiteral("asetpts=PTS*%1").arg(soundRateScale, 0, 'f', 6);
  // The extra options stand after the inputs and before the path, so they act on the output. The
  // closing -t cuts the sound, which is generated a little too long.
  return testmedia::runFfmpeg(args + extra + QStringList{"-t", QString::number(seconds), path});
}

// Returns one value per flash: the distance to the nearest beep in milliseconds, positive when the
// sound is late. A flash with no beep within half a second gets 1e9, so a missing beep shows as a
// huge offset and the list keeps its length.
QList<double> markerOffsetsMs(const QString& file) {
  // The pictures: their times and mean brightness.
  QString movie = file;
  // A colon separates options in a filter description, so one in the path has to be escaped.
  movie.replace(QLatin1Char(':'), QLatin1String("\\:"));
  const Ran pictures = run(QStringLiteral("ffprobe"),
                           {"-v", "error", "-f", "lavfi", "-i", QStringLiteral("movie=") + movie + QStringLiteral(",signalstats"),
                            "-show_entries", "frame=pts_time:frame_tags=lavfi.signalstats.YAVG", "-of", "csv=p=0"});
  QList<double> flashes;
  bool white = false;
  for (const QString& line : pictures.output.split(QLatin1Char('\n'))) {
    const QStringList fields = line.split(QLatin1Char(','));
    // Skips empty lines and pictures without a time or a brightness.
    if (fields.size() < 2 || fields[0].isEmpty() || fields[1].isEmpty()) continue;
    const bool now = fields[1].toDouble() > 128;
    // Counts the change from dark to bright, so the several white pictures of one flash give one
    // time. As the state starts dark, a file that opens on white has a flash at its first picture.
    if (now && !white) flashes << fields[0].toDouble();
    white = now;
  }
  // The sound: its start time, then its samples counted (mono, 8 kHz).
  const Ran start = run(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "a:0", "-show_entries",
                                                    "stream=start_time", "-of", "csv=p=0", file});
  // Decoded samples carry no timestamps. Their times are counted from the first one, so a stream
  // that starts late needs its start time added to be comparable with the picture times.
  const double soundStart = start.output.trimmed().toDouble();
  // Not done through run(), which merges the error output and decodes the bytes as UTF-8; both
  // would spoil raw samples.
  QProcess decode;
  decode.start(QStringLiteral("ffmpeg"), {"-v", "error", "-i", file, "-map", "0:a:0", "-ac", "1", "-ar", "8000",
                                          "-f", "s16le", "-"});
  QByteArray samples;
  if (decode.waitForStarted(10000)) {
    while (decode.waitForReadyRead(60000) || decode.bytesAvailable() > 0) samples += decode.readAllStandardOutput();
    decode.waitForFinished(60000);
    samples += decode.readAllStandardOutput();
  }
  constexpr int kWindow = 40;  // 5 ms
  QList<double> beeps;
  bool loud = false;
  const qsizetype count = samples.size() / 2;
  // The little-endian 16-bit samples are read in place as native integers, which presumes a
  // little-endian host.
  const auto* pcm = reinterpret_cast<const int16_t*>(samples.constData());
  for (qsizetype at = 0; at + kWindow <= count; at += kWindow) {
    int peak = 0;
    // At 8 kHz the 1 kHz tone repeats every 8 samples, so a window holds five periods and cannot
    // miss the peak. Widening to int first lets -32768 be negated.
    for (int i = 0; i < kWindow; ++i) peak = std::max(peak, std::abs(int(pcm[at + i])));
    const bool now = peak > 3000;
    // The time is that of the window's first sample, so a beep can be read up to 5 ms early: one
    // starting at sample 8010 is found in the window at 8000 and counted as 1.0 s.
    if (now && !loud) beeps << soundStart + double(at) / 8000.0;
    loud = now;
  }
  QList<double> offsets;
  for (double flash : flashes) {
    double best = 1e9;
    for (double beep : beeps) {
      // Compares sizes but keeps the sign, so early and late sound stay apart.
      if (std::abs(beep - flash) < std::abs(best)) best = beep - flash;
    }
    // Markers come once a second, so a beep half a second or more away could as well belong to a
    // neighbouring flash.
    offsets << (std::abs(best) < 0.5 ? best * 1000 : 1e9);
  }
  return offsets;
}

// The stream is an ffprobe specifier such as "a:0".
StreamFacts streamFacts(const QString& file, const QString& stream) {
  StreamFacts facts;
  const Ran ran = run(QStringLiteral("ffprobe"),
                      {"-v", "error", "-select_streams", stream, "-show_entries",
                       "stream=codec_name,profile,level,r_frame_rate,avg_frame_rate,sample_aspect_ratio,"
                       "display_aspect_ratio,sample_rate,channels,bit_rate",
                       "-of", "json", file});
  const QJsonArray streams = QJsonDocument::fromJson(ran.output.toUtf8()).object().value("streams").toArray();
  // A missing stream leaves the facts at their defaults. So does output that is not valid JSON,
  // for instance because an error message was merged into it.
  if (streams.isEmpty()) return facts;
  const QJsonObject s = streams.first().toObject();
  facts.codec = s.value("codec_name").toString();
  facts.profile = s.value("profile").toString();
  facts.level = s.value("level").toInt();
  facts.rate = s.value("r_frame_rate").toString();
  facts.averageRate = s.value("avg_frame_rate").toString();
  facts.sampleAspect = s.value("sample_aspect_ratio").toString();
  facts.displayAspect = s.value("display_aspect_ratio").toString();
  facts.displayAspectValue = ratioValue(facts.displayAspect);
  // ffprobe writes the sample rate and bit rate as JSON strings, unlike channels and level.
  // Calling toInt() on the JSON value itself would give 0.
  facts.sampleRate = s.value("sample_rate").toString().toInt();
  facts.channels = s.value("channels").toInt();
  facts.bitRate = s.value("bit_rate").toString().toLongLong();
  return facts;
}

QString formatTags(const QString& file) {
  return run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format_tags", "-of", "default=nw=1", file})
      .output;
}

// The field is a mediainfo template with percent signs, such as "%Width%".
QString mediainfoVideo(const QString& file, const QString& field) {
  return run(QStringLiteral("mediainfo"), {QStringLiteral("--Inform=Video;") + field, file}).output.trimmed();
}

// Lists the types of an MP4 or MOV file's outermost boxes in file order by hopping from header to
// header, without reading their contents. A file that cannot be opened gives an empty list.
QStringList topLevelBoxes(const QString& path) {
  QStringList boxes;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return boxes;
  const qint64 size = file.size();
  qint64 at = 0;
  while (at + 8 <= size && file.seek(at)) {
    // Sixteen bytes cover the usual header of length and type plus the 64-bit length that may
    // follow. Near the end of the file fewer may come, and eight are enough for a plain header.
    const QByteArray head = file.read(16);
    if (head.size() < 8) break;
    quint64 length = qFromBigEndian<quint32>(head.constData());
    boxes << QString::fromLatin1(head.mid(4, 4));
    // A length of 1 means the real one follows as 64 bits. If those bytes are cut off, the 1 stays
    // and the box is marked broken below.
    if (length == 1 && head.size() >= 16) length = qFromBigEndian<quint64>(head.constData() + 8);
    if (length == 0) break;  // runs to the end of the file
    // The length counts its own 8-byte header, so a smaller one is invalid. Stopping here also
    // guarantees that the position moves forward on each round.
    if (length < 8) {
      boxes << QStringLiteral("(broken)");
      break;
    }
    // A box of 32 bytes at position 0 puts the next header at 32.
    at += qint64(length);
  }
  return boxes;
}

// Authors a disc folder from the file and judges by what was written. The norm reaches dvdauthor
// through its environment. Warnings are listed but do not affect acceptance, and the folder is
// deleted on return.
ConsumerVerdict dvdauthorVerdict(const QString& file, const QString& norm) {
  ConsumerVerdict verdict;
  QTemporaryDir dir;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("VIDEO_FORMAT"), norm);
  const QString out = dir.filePath(QStringLiteral("disc"));
  const Ran ran = run(QStringLiteral("dvdauthor"), {"-o", out, "-t", file}, {}, environment);
  verdict.output = ran.output;
  verdict.warnings = linesWith(ran.output, {QStringLiteral("WARN"), QStringLiteral("ERR")}, {file, out});
  // The size of a missing file is 0, so this one test covers both an absent and an empty VOB.
  verdict.accepted = ran.exitCode == 0 && QFileInfo(out + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB")).size() > 0;
  return verdict;
}

ConsumerVerdict vcdimagerVerdict(const QString& file, const QString& kind) {
  ConsumerVerdict verdict;
  QTemporaryDir dir;
  // The cue and image names are relative, so the tool must run in the temporary folder for them to
  // land there.
  const Ran ran = run(QStringLiteral("vcdimager"), {"-t", kind, "-c", "disc.cue", "-b", "disc.bin", file}, dir.path());
  verdict.output = ran.output;
  verdict.warnings = linesWith(ran.output, {QStringLiteral("WARN"), QStringLiteral("error")}, {file, dir.path()});
  verdict.accepted = ran.exitCode == 0 && QFileInfo(dir.filePath(QStringLiteral("disc.bin"))).size() > 0;
  return verdict;
}

ConsumerVerdict mkvmergeVerdict(const QString& file) {
  ConsumerVerdict verdict;
  const Ran ran = run(QStringLiteral("mkvmerge"), {"-J", file});
  verdict.output = ran.output;
  const QJsonObject identified = QJsonDocument::fromJson(ran.output.toUtf8()).object();
  verdict.warnings = identified.value("warnings").toVariant().toStringList();
  // Identifying a file can succeed without its container being recognized, so the exit code alone
  // is not enough.
  verdict.accepted = ran.exitCode == 0 && identified.value("container").toObject().value("recognized").toBool();
  return verdict;
}

namespace {

// The page reports one line through the console: "RESULT ended frames=N w=W",
// "RESULT error N" or "RESULT timeout".
constexpr const char* kPlaybackPage = R"(<!doctype html><html><body><video id="v" muted></video><script>
const v = document.getElementById('v');
let reported = false;
function report(text) { if (!reported) { reported = true; console.log('RESULT ' + text); } }
v.onerror = () => report('error ' + (v.error ? v.error.code : 0));
v.onloadedmetadata = () => { v.currentTime = v.duration / 2; };
v.onseeked = () => { v.play().catch(e => report('refused ' + e)); };
v.onended = () => {
  const q = v.getVideoPlaybackQuality();
  report('ended frames=' + q.totalVideoFrames + ' w=' + v.videoWidth);
};
setTimeout(() => report('timeout at ' + v.currentTime), 60000);
v.src = 'media.FILE_SUFFIX';
</script></body></html>)";

}  // namespace

// Plays the file in a headless browser. The page jumps to the middle, plays to the end and logs
// one RESULT line, which is picked out of the browser's log; seeking is thus exercised as well as
// decoding.
BrowserPlayback chromiumPlayback(const QString& file) {
  BrowserPlayback playback;
  QTemporaryDir dir;
  const QString suffix = QFileInfo(file).suffix();
  QFile page(dir.filePath(QStringLiteral("page.html")));
  // A link beside the page lets it use a fixed relative name without copying the media. The suffix
  // is kept in that name.
  if (!QFile::link(file, dir.filePath(QStringLiteral("media.") + suffix)) || !page.open(QIODevice::WriteOnly)) {
    playback.report = QStringLiteral("cannot set up the page");
    return playback;
  }
  page.write(QByteArray(kPlaybackPage).replace("FILE_SUFFIX", suffix.toUtf8()));
  // Closing writes out the buffered text before the browser opens the page.
  page.close();

  QProcess browser;
  browser.setProcessChannelMode(QProcess::MergedChannels);
  browser.start(QStringLiteral("chromium"),
                {"--headless=new", "--no-sandbox", "--disable-gpu", "--mute-audio",
                 "--autoplay-policy=no-user-gesture-required", "--allow-file-access-from-files",
                 "--user-data-dir=" + dir.filePath(QStringLiteral("profile")), "--enable-logging=stderr", "--v=0",
                 QStringLiteral("file://") + page.fileName()});
  if (!browser.waitForStarted(20000)) {
    playback.report = QStringLiteral("chromium did not start");
    return playback;
  }
  // The browser keeps running after the page has reported: read until the
  // report comes, then end it.
  QByteArray printed;
  QElapsedTimer waited;
  waited.start();
  qsizetype at = -1;
  // The page gives up by itself after 60 seconds and reports that, so this longer limit matters
  // when it reports nothing at all. A browser that exits early ends the wait too.
  while (waited.elapsed() < 90000 && browser.state() == QProcess::Running) {
    // Waits at most a second at a time, so the limit above is checked even when nothing is
    // printed.
    browser.waitForReadyRead(1000);
    printed += browser.readAll();
    at = printed.indexOf("RESULT ");
    // The log puts the message in quotes. Waiting for the closing one makes sure a report that
    // arrives in pieces is complete.
    if (at >= 0 && printed.indexOf('"', at) > at) break;
  }
  browser.kill();
  browser.waitForFinished(10000);
  if (at < 0) {
    // Keeps the tail of the log, where the reason is likeliest to be found.
    playback.report = QStringLiteral("no report from the page: ") + QString::fromUtf8(printed.right(2000));
    return playback;
  }
  playback.report = QString::fromUtf8(printed.mid(at, printed.indexOf('"', at) - at));
  playback.ended = playback.report.startsWith(QLatin1String("RESULT ended"));
  // Matches the report of a finished playback: "RESULT ended frames=75 w=720" gives 75 and 720.
  // Error and timeout reports carry no such fields and leave the numbers at their defaults.
  const QRegularExpressionMatch frames = QRegularExpression(QStringLiteral("frames=(\\d+) w=(\\d+)")).match(playback.report);
  if (frames.hasMatch()) {
    playback.decodedFrames = frames.captured(1).toInt();
    playback.width = frames.captured(2).toInt();
  }
  return playback;
}

}  // namespace consumers
