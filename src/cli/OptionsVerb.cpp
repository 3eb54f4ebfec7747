#include "cli/CliVerbs.h"
#include "conversion/BuildContextJson.h"
#include "conversion/ItemJsonIo.h"
#include "conversion/OptionBuilder.h"
#include "dvdtitles/DvdInputText.h"
#include "media/transcode/EncoderLibav.h"
#include "media/transcode/EncoderPlan.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "conversion/OutputWords.h"
#include "sources/ItemJson.h"
#include "sources/SourceTracks.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

// Writes *object only on success and *error only on failure. The three failures, unreadable file,
// broken JSON and a top level that is not an object, get separate messages, each naming the path.
bool readJsonObject(const QString& path, QJsonObject* object, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return false;
  }
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    *error = QStringLiteral("%1: %2 at offset %3").arg(path, parseError.errorString()).arg(parseError.offset);
    return false;
  }
  // An array is valid JSON and passes the parse check, so it has to be turned away here.
  if (!document.isObject()) {
    *error = QStringLiteral("%1: expected a JSON object").arg(path);
    return false;
  }
  *object = document.object();
  return true;
}

// Prints what converting the item would get: the input and output records, the
// words each worker gets as the planner renders them from the item's recorded
// facts, the item as the conversion settles it and the thread demand. A dry run: the output
// name skips the files that exist now, and nothing is written anywhere.
int runOptionsVerb(const ferrowind::cli::ParsedOptions& options) {
  using namespace ferrowind;
  if (options.operands.size() != 1) return cli::fail(cli::usageLines(QStringLiteral("options")));
  const QString itemPath = options.operands.front();
  const QString contextPath = options.value("--context");

  QString error;
  QJsonObject itemJson;
  if (!readJsonObject(itemPath, &itemJson, &error)) return cli::fail(error);
  TDVDItem item;
  // A file's tracks as "probe" printed them beside the record, which the
  // item's track numbers count (a title's come from its description).
  const QJsonValue tracks = itemJson.take(QStringLiteral("SourceTracks"));
  if (!itemFromJson(itemJson, &item, &error)) return cli::fail(itemPath + QStringLiteral(": ") + error);
  if (item.TitleNumber <= 0 && tracks.isObject()) {
    item.SourceProbe = KnownInput{};
    item.SourceProbe->facts = sourceFactsOfRecord(item);
    item.SourceProbe->facts.tracks = sourceTracksFromJson(tracks.toObject());
  }

  BuildContext context;
  context.OutputFolder = QDir::currentPath();
  context.Processors = QThread::idealThreadCount();
  if (!contextPath.isEmpty()) {
    QJsonObject contextJson;
    if (!readJsonObject(contextPath, &contextJson, &error)) return cli::fail(error);
    if (!contextFromJson(contextJson, &context, &error)) {
      return cli::fail(contextPath + QStringLiteral(": ") + error);
    }
  }

  const FfmpegEncoderLookup lookup;
  ThreadDemand demand;
  TInputOptions input = buildInputOptions(item);
  // A title's input text, as a record names it, is read here once.
  if (isDvdInputText(input.FileName)) input.DvdTitle = parseDvdInputText(input.FileName, nullptr);
  normaliseForConversion(item);
  const TOutputOptions output = buildOutputOptions(item, context, lookup, demand);
  const EncoderInput planned{input, encoderInputFacts(sourceFactsOfRecord(item), input)};
  const EncoderTaskPlan plan = planEncoderTask({planned}, output, output.FileName, libavPlanServices());
  QJsonArray workers;
  for (const QStringList& words : plan.workers) workers.append(QJsonArray::fromStringList(words));
  // What each worker reads on its feed descriptors: a title we read for it
  // (its input text) or a document (an output's chapters).
  QJsonArray feeds;
  for (const std::vector<WorkerFeed>& workerFeeds : plan.feeds) {
    QJsonArray list;
    for (size_t k = 0; k < workerFeeds.size(); ++k) {
      const WorkerFeed& feed = workerFeeds[k];
      QJsonObject entry{{"pipe", QStringLiteral("pipe:%1").arg(kFirstFeedDescriptor + int(k))}};
      if (feed.title) {
        entry.insert("title", dvdInputText(*feed.title));
      } else {
        entry.insert("document", feed.document);
      }
      list.append(entry);
    }
    feeds.append(list);
  }
  // The records' words as the planner renders them from their fields.
  const QJsonObject result{
      {"input", QJsonObject{{"FileName", input.FileName},
                            {"StartMicros", double(input.StartMicros)},
                            {"Options", inputWords(input).join(u' ')}}},
      {"output", QJsonObject{{"FileName", output.FileName},
                             {"LengthMicros", output.LengthMicros ? QJsonValue(double(*output.LengthMicros)) : QJsonValue()},
                             {"Options", outputWords(output).join(u' ')},
                             {"VideoInputHook", output.VideoInputHook},
                             {"VideoOutputHook", output.VideoOutputHook},
                             {"Join", output.Join}}},
      {"workers", workers},
      {"feeds", feeds},
      {"planError", plan.errorText},
      {"item", itemToJson(item)},
      {"threadDemand", demand.threads},
  };
  cli::printOut(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented)));
  return 0;
}

}  // namespace

static ferrowind::cli::VerbRegistration kOptions("options", &runOptionsVerb);
