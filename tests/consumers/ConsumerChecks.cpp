#include "ConsumerChecks.h"

#include "addvideo/AddVideoFiles.h"
#include "batch/BatchRunner.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/transcode/TFFEncoder.h"

#include "support/ShippedCatalogue.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <QtEndian>

using namespace ferrowind;

namespace consumers {
namespace {

QCoreApplication* application() {
  static int argc = 1;
  static char name[] = "test_consumers";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return app;
}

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
    process.waitForFinished(5000);
    ran.output = program + QStringLiteral(" did not end in time");
    return ran;
  }
  ran.output = QString::fromUtf8(process.readAll());
  ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return ran;
}

QStringList linesWith(const QString& text, const QStringList& marks) {
  QStringList found;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    for (const QString& mark : marks) {
      if (line.contains(mark, Qt::CaseInsensitive)) {
        found << line.trimmed();
        break;
      }
    }
  }
  return found;
}

double ratioValue(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2 || parts[1].toDouble() == 0) return 0;
  return parts[0].toDouble() / parts[1].toDouble();
}

}  // namespace

Conversion convertWithProfile(const QString& input, const QString& profileName, const QString& folder,
                              const std::function<void(BuildContext&)>& adjust) {
  application();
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
  const AddFilesResult added =
      addVideoFiles(items, {input}, testcatalogue::shippedCatalogue(), profile, {}, Thumbnail::Skip);
  if (items.count() != 1) {
    result.failure = QStringLiteral("Add video took no item of ") + input;
    return result;
  }
  BuildContext context;
  context.OutputFolder = folder;
  context.Norm = testcatalogue::shippedCatalogue()[size_t(profile)].Norm;
  context.NormText = normTextAt(context.Norm);
  context.Processors = 2;
  if (adjust) adjust(context);

  TFFEncoder encoder;
  FfmpegEncoderLookup lookup;
  BatchRunner runner(items, encoder, lookup);
  QEventLoop loop;
  QStringList failures;
  bool ended = false;
  QObject::connect(&runner, &BatchRunner::message, [&](const QString& t) { failures << t; });
  QObject::connect(&runner, &BatchRunner::taskFailed,
                   [&](const QString& t, int, const QString& reason) { failures << t + QStringLiteral(": ") + reason; });
  QObject::connect(&runner, &BatchRunner::taskFinished, [&](int, const QString& o) { result.output = o; });
  QObject::connect(&runner, &BatchRunner::runEnded, [&](bool, const QString&) {
    ended = true;
    loop.quit();
  });
  if (runner.start(context, RunSettings()) == 0) {
    result.failure = QStringLiteral("the run started no task: ") + failures.join(QLatin1Char(' '));
    return result;
  }
  QTimer::singleShot(240000, &loop, &QEventLoop::quit);
  if (!ended) loop.exec();
  if (!ended) result.failure = QStringLiteral("the run did not end in time");
  if (!failures.isEmpty()) result.failure = failures.join(QLatin1Char(' '));
  if (result.failure.isEmpty() && !QFileInfo::exists(result.output)) {
    result.failure = QStringLiteral("no file at ") + result.output;
  }
  return result;
}

StreamFacts streamFacts(const QString& file, const QString& stream) {
  StreamFacts facts;
  const Ran ran = run(QStringLiteral("ffprobe"),
                      {"-v", "error", "-select_streams", stream, "-show_entries",
                       "stream=codec_name,profile,level,r_frame_rate,avg_frame_rate,sample_aspect_ratio,"
                       "display_aspect_ratio,sample_rate,channels,bit_rate",
                       "-of", "json", file});
  const QJsonArray streams = QJsonDocument::fromJson(ran.output.toUtf8()).object().value("streams").toArray();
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
  facts.sampleRate = s.value("sample_rate").toString().toInt();
  facts.channels = s.value("channels").toInt();
  facts.bitRate = s.value("bit_rate").toString().toLongLong();
  return facts;
}

QString formatTags(const QString& file) {
  return run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format_tags", "-of", "default=nw=1", file})
      .output;
}

QString mediainfoVideo(const QString& file, const QString& field) {
  return run(QStringLiteral("mediainfo"), {QStringLiteral("--Inform=Video;") + field, file}).output.trimmed();
}

QStringList topLevelBoxes(const QString& path) {
  QStringList boxes;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return boxes;
  const qint64 size = file.size();
  qint64 at = 0;
  while (at + 8 <= size && file.seek(at)) {
    const QByteArray head = file.read(16);
    if (head.size() < 8) break;
    quint64 length = qFromBigEndian<quint32>(head.constData());
    boxes << QString::fromLatin1(head.mid(4, 4));
    if (length == 1 && head.size() >= 16) length = qFromBigEndian<quint64>(head.constData() + 8);
    if (length == 0) break;  // runs to the end of the file
    if (length < 8) {
      boxes << QStringLiteral("(broken)");
      break;
    }
    at += qint64(length);
  }
  return boxes;
}

ConsumerVerdict dvdauthorVerdict(const QString& file, const QString& norm) {
  ConsumerVerdict verdict;
  QTemporaryDir dir;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("VIDEO_FORMAT"), norm);
  const QString out = dir.filePath(QStringLiteral("disc"));
  const Ran ran = run(QStringLiteral("dvdauthor"), {"-o", out, "-t", file}, {}, environment);
  verdict.output = ran.output;
  verdict.warnings = linesWith(ran.output, {QStringLiteral("WARN"), QStringLiteral("ERR")});
  verdict.accepted = ran.exitCode == 0 && QFileInfo(out + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB")).size() > 0;
  return verdict;
}

ConsumerVerdict vcdimagerVerdict(const QString& file, const QString& kind) {
  ConsumerVerdict verdict;
  QTemporaryDir dir;
  const Ran ran = run(QStringLiteral("vcdimager"), {"-t", kind, "-c", "disc.cue", "-b", "disc.bin", file}, dir.path());
  verdict.output = ran.output;
  verdict.warnings = linesWith(ran.output, {QStringLiteral("WARN"), QStringLiteral("error")});
  verdict.accepted = ran.exitCode == 0 && QFileInfo(dir.filePath(QStringLiteral("disc.bin"))).size() > 0;
  return verdict;
}

ConsumerVerdict mkvmergeVerdict(const QString& file) {
  ConsumerVerdict verdict;
  const Ran ran = run(QStringLiteral("mkvmerge"), {"-J", file});
  verdict.output = ran.output;
  const QJsonObject identified = QJsonDocument::fromJson(ran.output.toUtf8()).object();
  verdict.warnings = identified.value("warnings").toVariant().toStringList();
  verdict.accepted = ran.exitCode == 0 && identified.value("container").toObject().value("recognized").toBool();
  return verdict;
}

}  // namespace consumers
