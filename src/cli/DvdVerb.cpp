// ferrowind-cli dvd SOURCE: the titles of a DVD as the plug-in describes them.
#include "cli/CliVerbs.h"

#include "cli/DvdItems.h"
#include "cli/ProfileArgument.h"
#include "common/ProgramLayout.h"
#include "media/dvdload/VolumeLabel.h"
#include "media/dvd/DVDPlugIn.h"
#include "profiles/FormatCatalogue.h"
#include "dvdtitles/DvdTitleTracks.h"
#include "sources/ItemJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

namespace {

using ferrowind::cli::fail;

// JSON is written by hand so that the keys keep the record's order.
QString jsonText(const QString& text) {
  // QJsonDocument writes arrays and objects, not a bare string, so the text goes in as a
  // one-element array. The compact form of abc is ["abc"], and cutting one character from each end
  // leaves the quoted, escaped string.
  return QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{text}).toJson(QJsonDocument::Compact))
      .mid(1)
      .chopped(1);
}

// The array reference keeps the size of 64 known to sizeof, so a field filled to its last byte
// without a closing zero is still read within its bounds.
QString languageOf(const char (&field)[64]) {
  return QString::fromLatin1(field, int(qstrnlen(field, sizeof field)));
}

QString titleJson(int titleNumber, const TDVDTitleInfo& info) {
  QStringList audio;
  // The count is held to the array's size before it drives the loop; the two lists below do the
  // same.
  for (int i = 0; i < qBound(0, info.AudioStreamCount, DVD_MAX_AUDIO_STREAMS); ++i) {
    const TDVDAudioStream& s = info.AudioStreams[i];
    audio += QStringLiteral("{\"StreamId\": %1, \"Channels\": %2, \"Language\": %3}")
                 .arg(QString::number(s.StreamId), QString::number(s.Channels), jsonText(languageOf(s.Language)));
  }
  QStringList subtitles;
  for (int i = 0; i < qBound(0, info.SubtitleStreamCount, DVD_MAX_SUBTITLE_STREAMS); ++i) {
    const TDVDSubtitleStream& s = info.SubtitleStreams[i];
    subtitles += QStringLiteral("{\"StreamId\": %1, \"Language\": %2}")
                     .arg(QString::number(s.StreamId), jsonText(languageOf(s.Language)));
  }
  QStringList plays;
  for (int i = 0; i < qBound(0, info.PlaysTitleCount, DVD_MAX_PLAYS_TITLES); ++i) {
    plays << QString::number(info.PlaysTitles[i]);
  }
  // A single arg call fills %1 to %9 in one pass, so a language text that happens to hold "%2" is
  // not filled in again. That form takes strings, hence the QString::number calls. The last three
  // fields have a template of their own, and the 'g' format with 15 digits writes 5400.5 without
  // trailing zeros.
  return QStringLiteral(
             "    {\"TitleNumber\": %1, \"TitleSeconds\": %2, \"VideoWidth\": %3, \"VideoHeight\": %4, "
             "\"AspectCode\": %5, \"AspectText\": %6,\n"
             "     \"AudioStreams\": [%7],\n"
             "     \"SubtitleStreams\": [%8],\n"
             "     \"ChapterCount\": %9, ")
             .arg(QString::number(titleNumber), QString::number(info.TitleSeconds, 'g', 15),
                  QString::number(info.VideoWidth), QString::number(info.VideoHeight),
                  QString::number(info.AspectCode), jsonText(ferrowind::aspectText(info.AspectCode)),
                  audio.join(QStringLiteral(", ")), subtitles.join(QStringLiteral(", ")),
                  QString::number(info.ChapterCount)) +
         QStringLiteral("\"AngleCount\": %1, \"PlaysTitles\": [%2], \"DuplicateOf\": %3}")
             .arg(QString::number(info.AngleCount), plays.join(QStringLiteral(", ")),
                  QString::number(info.DuplicateOf));
}

// The items loading the DVD builds, as a JSON array by field name.
int printLoadedItems(const QString& source, ferrowind::DvdLoadMode mode, double minimumSeconds,
                     const QString& profileText) {
  using namespace ferrowind;
  const QString cataloguePath = dataFolder() + QStringLiteral("format.dat");
  CatalogueLoadResult catalogue = loadCatalogue(cataloguePath);
  if (!catalogue.ok) return fail(cataloguePath + QStringLiteral(": ") + catalogue.error);
  const int profileCount = int(catalogue.profiles.size());
  // An absent --profile arrives here as empty text, and profileFromArgument decides what that
  // selects.
  const std::optional<int> profileIndex = cli::profileFromArgument(profileText, profileCount);
  if (!profileIndex) return fail(cli::profileArgumentError(profileCount));
  ItemList items;
  QString error;
  if (!cli::loadDvdItems(source, mode, catalogue.profiles, *profileIndex, items, &error, minimumSeconds)) {
    return fail(error);
  }
  QJsonArray array;
  for (const auto& item : items) {
    // QJsonObject sorts its keys by name, so unlike titleJson this output does not keep the
    // record's order. The source tracks are added to the item's own fields.
    QJsonObject json = itemToJson(*item);
    json.insert(QStringLiteral("SourceTracks"), sourceTracksToJson(itemSourceTracks(*item)));
    array.append(json);
  }
  ferrowind::cli::printOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
  return 0;
}

// Two ways lead out of the parsing: --load prints the items that loading would build, and without
// it the plug-in's description of each readable title is printed.
int runDvdVerb(const QStringList& args) {
  QString source;
  bool load = false;
  bool mainMovie = false;
  bool episodes = false;
  double minimumSeconds = 0;
  bool minimumGiven = false;
  QString profileText;
  for (int i = 0; i < args.size(); ++i) {
    const QString& word = args[i];
    if (word == QLatin1String("--load")) {
      load = true;
    } else if (word == QLatin1String("--main-movie")) {
      mainMovie = true;
    } else if (word == QLatin1String("--episodes")) {
      episodes = true;
    } else if (word == QLatin1String("--min-length") && i + 1 < args.size()) {
      // Reached when a value follows. A --min-length as the last word falls through to the branch
      // for unknown options and gets the usage text, as a bare --profile does.
      bool ok = false;
      minimumSeconds = args[++i].toDouble(&ok);
      if (!ok || minimumSeconds < 0) return fail(ferrowind::cli::usageLines(QStringLiteral("dvd")));
      // Kept apart from the value because --min-length 0 equals the default, and the check below
      // must still refuse it without --load.
      minimumGiven = true;
    } else if (word == QLatin1String("--profile") && i + 1 < args.size()) {
      profileText = args[++i];
    } else if (word.startsWith(QLatin1String("--")) || !source.isEmpty()) {
      // A second plain word ends here too, since the verb takes one source.
      return fail(ferrowind::cli::usageLines(QStringLiteral("dvd")));
    } else {
      source = word;
    }
  }
  // The mode, length and profile options shape loading, so without --load they are refused rather
  // than ignored.
  if (source.isEmpty() || (mainMovie && episodes) ||
      (!load && (mainMovie || episodes || minimumGiven || !profileText.isEmpty()))) {
    return fail(ferrowind::cli::usageLines(QStringLiteral("dvd")));
  }
  using ferrowind::DvdLoadMode;
  if (load) {
    return printLoadedItems(source,
                            mainMovie ? DvdLoadMode::MainMovie : episodes ? DvdLoadMode::Episodes : DvdLoadMode::AllMovies,
                            minimumSeconds, profileText);
  }
  const QString libraryFolder = ferrowind::pluginFolder();
  ferrowind::DVDPlugIn& plugIn = ferrowind::dvdPlugIn();
  if (!plugIn.load(libraryFolder))
    return fail(QStringLiteral("the DVD plug-in library could not be loaded from %1").arg(libraryFolder));

  const int titleCount = plugIn.enumTitles(source);
  if (titleCount < 1) return fail(QStringLiteral("no DVD found at %1").arg(source));

  QStringList titles;
  // The plug-in counts titles from 0 while the output and messages count from 1, so index 0 is
  // shown as title 1.
  for (int i = 0; i < titleCount; ++i) {
    TDVDTitleInfo info;
    // An unreadable title costs a line on stderr and nothing more: the others keep their numbers,
    // and the status stays 0.
    if (!plugIn.getTitle(i, info)) {
      ferrowind::cli::printErr(QStringLiteral("ferrowind-cli: title %1 cannot be read; left out\n").arg(i + 1));
      continue;
    }
    titles += titleJson(i + 1, info);
  }
  // The label is filled into the opening text before the titles are appended, so a percent sign in
  // a title is not taken for a placeholder. Joining with commas keeps the JSON valid even when no
  // title could be read.
  ferrowind::cli::printOut(QStringLiteral("{\"label\": %1, \"titles\": [\n")
                               .arg(jsonText(ferrowind::dvdSourceVolumeLabel(source))) +
                           titles.join(QStringLiteral(",\n")) + QStringLiteral("\n]}\n"));
  return 0;
}

}  // namespace

// This verb takes its raw words, so runDvdVerb does its own checks on how the options combine.
static ferrowind::cli::VerbRegistration kDvd("dvd", &runDvdVerb);
