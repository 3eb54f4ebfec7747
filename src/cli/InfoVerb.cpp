/*
 * Opens one media file with the decoder and prints what it found as a JSON object: a readable text
 * under "infoText" and the single values under "facts". The decoder is asked for either only after
 * open() succeeded.
 */
#include "cli/CliVerbs.h"
#include "media/probe/TFFDecoder.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The keys are what readers of the output look up, so renaming one changes the verb's format.
// Tracks become a nested value through the shared converter.
QJsonObject factsToJson(const ferrowind::MediaFacts& facts) {
  return QJsonObject{
      {"formatName", facts.formatName},
      {"durationMicros", qint64(facts.durationMicros)},
      {"startMicros", qint64(facts.startMicros)},
      {"fileSizeBytes", qint64(facts.fileSizeBytes)},
      {"bitRate", qint64(facts.bitRate)},
      {"videoStreamIndex", facts.videoStreamIndex},
      {"audioStreamIndex", facts.audioStreamIndex},
      {"videoCodec", facts.videoCodec},
      {"width", facts.width},
      {"height", facts.height},
      {"frameRate", facts.frameRate},
      {"displayAspect", facts.displayAspect},
      {"videoBitRate", qint64(facts.videoBitRate)},
      {"audioCodec", facts.audioCodec},
      {"sampleRate", facts.sampleRate},
      {"channels", facts.channels},
      {"audioBitRate", qint64(facts.audioBitRate)},
      {"videoFrameCount", qint64(facts.videoFrameCount)},
      {"tracks", ferrowind::sourceTracksToJson(facts.tracks)},
  };
}

int runInfoVerb(const ferrowind::cli::ParsedOptions& options) {
  using namespace ferrowind::cli;
  const QStringList& args = options.operands;
  if (args.size() != 1) return fail(usageLines(QStringLiteral("info")));
  ferrowind::TFFDecoder decoder;
  if (!decoder.open(args.first())) return fail(decoder.lastError());
  const QJsonObject result{{"infoText", decoder.infoText()}, {"facts", factsToJson(decoder.facts())}};
  printOut(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented)));
  return 0;
}

// Constructed during static initialisation. The name matches the row in verbTable(), where
// usageLines("info") finds its text.
static ferrowind::cli::VerbRegistration kInfo("info", &runInfoVerb);

}  // namespace
