/*
 * Turns the words of a convert command into checked items, a build context and run settings, then
 * hands them to the batch run or to the job-folder writer. Files and DVD titles come from
 * different loaders but fill the same ItemList. The --set overrides pass through each item's JSON
 * form, and after that the checked titles have their streams, angle and chapters settled against
 * their own stream tables. That order matters, since settling reads the fields the overrides
 * wrote. Bad input ends the verb with a message before any conversion starts.
 */
#include "cli/CliVerbs.h"
#include "cli/DvdItems.h"
#include "dvdtitles/DvdInputText.h"
#include "dvdtitles/DvdStreamChoices.h"
#include "common/ProgramLayout.h"
#include "dvdtitles/DvdTitleItem.h"
#include "media/batch/BatchRunner.h"
#include "cli/BatchRun.h"
#include "conversion/ItemJsonIo.h"
#include "media/dvd/DVDPlugIn.h"
#include "media/transcode/MediaLoader.h"
#include "profiles/FormatCatalogue.h"
#include "settings/AppSettings.h"
#include "media/addvideo/AddVideoFiles.h"
#include "sources/ItemJson.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <optional>

namespace {

using namespace ferrowind;

// "Field=Value" into an item's JSON, typed like the field.
bool applyOverride(QJsonObject& json, const QString& assignment, QString* error) {
  // The first '=' splits the words, so the value may hold more of them: "Name=a=b" gives the field
  // "Name" and the text "a=b". An '=' at position 0 would mean an empty name and is refused with
  // the missing one.
  const qsizetype eq = assignment.indexOf(QLatin1Char('='));
  if (eq <= 0) {
    *error = QStringLiteral("--set needs Field=Value, got \"%1\"").arg(assignment);
    return false;
  }
  const QString field = assignment.left(eq);
  const QString text = assignment.mid(eq + 1);
  // The item's own JSON decides which fields exist, and the match is case-sensitive.
  if (!json.contains(field) || field == QLatin1String("TitleInfo")) {
    *error = QStringLiteral("unknown item field \"%1\"").arg(field);
    return false;
  }
  // The kind of the present value picks the parser, and each branch stores the same kind back. A
  // second assignment to the same field is therefore read alike, and the later one wins.
  const QJsonValue current = json.value(field);
  if (current.isBool()) {
    if (text != QLatin1String("0") && text != QLatin1String("1") && text != QLatin1String("true") &&
        text != QLatin1String("false")) {
      *error = QStringLiteral("%1 takes 0, 1, true or false").arg(field);
      return false;
    }
    json.insert(field, text == QLatin1String("1") || text == QLatin1String("true"));
  } else if (current.isArray()) {
    // "1,3" in output order; an empty value clears the list.
    QJsonArray numbers;
    // Empty parts are dropped, so "1,,3" becomes [1, 3]; a part that is no whole number refuses
    // the assignment.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      bool ok = false;
      const int number = part.trimmed().toInt(&ok);
      if (!ok) {
        *error = QStringLiteral("%1 takes track numbers such as 1,3, got \"%2\"").arg(field, text);
        return false;
      }
      numbers.append(number);
    }
    json.insert(field, numbers);
  } else if (current.isDouble()) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) {
      *error = QStringLiteral("%1 takes a number, got \"%2\"").arg(field, text);
      return false;
    }
    json.insert(field, value);
  } else {
    json.insert(field, text);
  }
  return true;
}

// Every override onto an item in one round trip through its JSON form.
bool applyOverrides(TDVDItem& item, const QStringList& assignments, QString* error) {
  if (assignments.isEmpty()) return true;
  // All assignments edit one JSON copy, and the item is replaced after the last of them and the
  // read back have succeeded. A failure on the way leaves the item as it was.
  QJsonObject json = itemToJson(item);
  for (const QString& assignment : assignments) {
    if (!applyOverride(json, assignment, error)) return false;
  }
  TDVDItem updated;
  if (!itemFromJson(json, &updated, error)) return false;
  // The new item starts from what the JSON gave back, so members kept outside it are carried over
  // by hand. Another such member needs its own line here, or a --set on some unrelated field would
  // lose it.
  updated.Thumbnail = std::move(item.Thumbnail);
  // The item's JSON holds no stream tables; TitleInfo cannot be set anyway.
  updated.TitleInfo = item.TitleInfo;
  updated.DvdSource = item.DvdSource;
  updated.SourcePicture = item.SourcePicture;
  updated.SourceProbe = item.SourceProbe;
  item = std::move(updated);
  return true;
}

// Tells a field named on the command line from one that merely holds a value from loading. The
// whole name before the first '=' must match.
bool assigns(const QStringList& assignments, const char* field) {
  return std::any_of(assignments.begin(), assignments.end(), [field](const QString& assignment) {
    return assignment.section(QLatin1Char('='), 0, 0) == QLatin1String(field);
  });
}

// The list position (1 = first stream, 0 = none) of a stream ID in a table.
template <typename Stream>
std::optional<int> choiceOfId(const Stream* streams, int count, int id) {
  // ID 0 asks for no stream and gives position 0, while an ID not in the table gives nullopt,
  // which callers report as an error. With the IDs 0x80 and 0x81, asking for 0x81 gives 2.
  if (id == 0) return 0;
  for (int i = 0; i < count; ++i) {
    if (streams[i].StreamId == id) return i + 1;
  }
  return std::nullopt;
}

// Used in error messages: the IDs in hexadecimal, 128 as 0x80, or "none" for an empty table.
template <typename Stream>
QString idsOf(const Stream* streams, int count) {
  QStringList ids;
  for (int i = 0; i < count; ++i) ids << QStringLiteral("0x%1").arg(streams[i].StreamId, 0, 16);
  return ids.isEmpty() ? QStringLiteral("none") : ids.join(QStringLiteral(", "));
}

// A title's stream choices and chapter range once the overrides are in: an
// AudioId or SubtitleId chooses the stream with that ID, list positions
// (AudioTrackChoice, SubtitleChoice) choose the rest, and the chapters come
// from --chapters or FromChapter/ToChapter.
bool settleTitleChoices(TDVDItem& item, const QStringList& assignments, const QString& chapters, QString* error) {
  const TDVDTitleInfo& info = item.TitleInfo;
  // The counts are held to the size of the fixed arrays, so the searches below stay inside them; a
  // negative count reads as no streams.
  const int audioCount = qBound(0, info.AudioStreamCount, DVD_MAX_AUDIO_STREAMS);
  const int subtitleCount = qBound(0, info.SubtitleStreamCount, DVD_MAX_SUBTITLE_STREAMS);
  // An ID outranks a position: when both are set, the position found here overwrites the
  // AudioTrackChoice from the command line, and the range check further down then sees the found
  // one.
  if (assigns(assignments, "AudioId")) {
    const std::optional<int> choice = choiceOfId(info.AudioStreams, audioCount, item.AudioId);
    if (!choice) {
      *error = QStringLiteral("title %1 has no audio stream %2 (its streams: %3); AudioTrackChoice chooses one by "
                              "its place in the list")
                   .arg(item.TitleNumber).arg(item.AudioId).arg(idsOf(info.AudioStreams, audioCount));
      return false;
    }
    item.AudioTrackChoice = *choice;
  }
  if (assigns(assignments, "SubtitleId")) {
    const std::optional<int> choice = choiceOfId(info.SubtitleStreams, subtitleCount, item.SubtitleId);
    if (!choice) {
      *error = QStringLiteral("title %1 has no subtitle stream %2 (its streams: %3); SubtitleChoice chooses one by "
                              "its place in the list")
                   .arg(item.TitleNumber).arg(item.SubtitleId).arg(idsOf(info.SubtitleStreams, subtitleCount));
      return false;
    }
    item.SubtitleChoice = *choice;
  }
  // Positions named on the command line must be entries of the lists.
  if (assigns(assignments, "AudioTrackChoice") && (item.AudioTrackChoice < 0 || item.AudioTrackChoice > audioCount)) {
    *error = QStringLiteral("title %1 lists %2 audio streams; AudioTrackChoice %3 is none of them")
                 .arg(item.TitleNumber).arg(audioCount).arg(item.AudioTrackChoice);
    return false;
  }
  // Position 0 (no subtitles) passes. With 2 streams 0, 1 and 2 are accepted and 3 is refused; a
  // position that came from loading is not checked here.
  if (assigns(assignments, "SubtitleChoice") && (item.SubtitleChoice < 0 || item.SubtitleChoice > subtitleCount)) {
    *error = QStringLiteral("title %1 lists %2 subtitle streams; SubtitleChoice %3 is none of them")
                 .arg(item.TitleNumber).arg(subtitleCount).arg(item.SubtitleChoice);
    return false;
  }
  // Both calls run even without overrides, so positions from an ID, from a --set or from loading
  // go through the same two functions.
  chooseAudio(item, item.AudioTrackChoice);
  chooseSubtitle(item, item.SubtitleChoice);
  // A title that reports no angles counts as having one, and an Angle of 0 is taken as the first.
  const int angles = std::max(1, info.AngleCount);
  if (item.Angle == 0) item.Angle = 1;
  if (item.Angle < 1 || item.Angle > angles) {
    *error = QStringLiteral("title %1 has %2 angle%3; Angle %4 is none of them")
                 .arg(item.TitleNumber).arg(angles).arg(angles == 1 ? "" : "s").arg(item.Angle);
    return false;
  }

  // With no range named, the chapters the item was loaded with stay as they are.
  const bool rangeNamed = !chapters.isEmpty() || assigns(assignments, "FromChapter") || assigns(assignments, "ToChapter");
  if (!rangeNamed) return true;
  // --chapters is written over any FromChapter and ToChapter set by --set, so it wins when both
  // are given.
  if (!chapters.isEmpty()) {
    ChapterRange asked;
    if (!parseChapterRange(chapters, &asked, error)) return false;
    item.FromChapter = asked.from;
    item.ToChapter = asked.to;
  }
  ChapterRange range;
  // The range is read back from the item's fields, whichever option filled them, and is applied
  // once chapterRangeOf has accepted it.
  if (!chapterRangeOf(item, &range, error)) return false;
  applyChapterRange(item, range.from, range.to);
  return true;
}

int runConvertVerb(const QStringList& args) {
  const QString usage = cli::usageLines(QStringLiteral("convert"));
  QStringList files;
  QString dvdSource;
  bool mainMovie = false;
  bool episodes = false;
  QList<int> titles;
  QString chapters;
  double minimumSeconds = 0;
  QStringList overrides;
  // Stays -1 when --profile is absent, which the usage check below refuses, so the option is
  // mandatory.
  int profile = -1;
  int batch = settings::batchCount();
  bool merge = false;
  int stallSeconds = 60;
  bool resume = false;
  double segmentThresholdSeconds = 120;
  QString outputDir;
  QString emitJobs;
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // Takes the following word as the option's value and moves i past it, so the loop does not
    // read it again as an option or a file. False when the option is the last word.
    auto next = [&](QString* value) {
      if (i + 1 >= args.size()) return false;
      *value = args[++i];
      return true;
    };
    QString value;
    bool ok = true;
    if (arg == QLatin1String("--profile")) {
      ok = next(&value);
      // `ok` gathers both failures: a missing word skips the conversion and keeps it false, and a
      // word that is no number makes toInt clear it. A negative number gets through here and is
      // caught by the usage check.
      profile = ok ? value.toInt(&ok) : -1;
    } else if (arg == QLatin1String("--output")) {
      ok = next(&outputDir);
    } else if (arg == QLatin1String("--batch")) {
      ok = next(&value);
      batch = ok ? value.toInt(&ok) : 0;
      ok = ok && batch >= 0 && batch <= 10;
    } else if (arg == QLatin1String("--stall-limit")) {
      ok = next(&value);
      stallSeconds = ok ? value.toInt(&ok) : 0;
      ok = ok && stallSeconds >= 1;
    } else if (arg == QLatin1String("--emit-jobs")) {
      // An empty folder name is refused because an empty `emitJobs` means further down that no
      // jobs were asked for.
      ok = next(&emitJobs) && !emitJobs.isEmpty();
    } else if (arg == QLatin1String("--resume")) {
      resume = true;
    } else if (arg == QLatin1String("--segment-threshold")) {
      ok = next(&value);
      segmentThresholdSeconds = ok ? value.toDouble(&ok) : 0;
      ok = ok && segmentThresholdSeconds >= 1;
    } else if (arg == QLatin1String("--merge")) {
      merge = true;
    } else if (arg == QLatin1String("--dvd")) {
      ok = next(&dvdSource);
    } else if (arg == QLatin1String("--main-movie")) {
      mainMovie = true;
    } else if (arg == QLatin1String("--episodes")) {
      episodes = true;
    } else if (arg == QLatin1String("--title")) {
      ok = next(&value);
      const int title = ok ? value.toInt(&ok) : 0;
      ok = ok && title >= 1;
      titles << title;
    } else if (arg == QLatin1String("--chapters")) {
      ok = next(&chapters) && !chapters.isEmpty();
    } else if (arg == QLatin1String("--min-length")) {
      ok = next(&value);
      minimumSeconds = ok ? value.toDouble(&ok) : 0;
      ok = ok && minimumSeconds >= 0;
    } else if (arg == QLatin1String("--set")) {
      ok = next(&value);
      overrides << value;
    } else if (arg.startsWith(QLatin1String("--"))) {
      return cli::fail(QStringLiteral("unknown option %1; %2").arg(arg, usage));
    } else {
      files << arg;
    }
    // `arg` still refers to the option itself, though `next` may have moved i on to its value.
    if (!ok) return cli::fail(QStringLiteral("bad value for %1; %2").arg(arg, usage));
  }
  const bool dvd = !dvdSource.isEmpty();
  // A title's input is read through this host's DVD plug-in from a drive or
  // image path; jobs carry files, which every host reads alike.
  if (dvd && !emitJobs.isEmpty()) return cli::fail(QStringLiteral("--emit-jobs takes files; convert DVD titles here"));
  // Exactly one kind of input must be given: the two sides are equal both when files and DVD are
  // missing and when both are present. The title options make sense with a DVD alone, so they are
  // refused with files.
  if (files.isEmpty() == !dvd || profile < 0 ||
      (mainMovie && episodes) ||
      (!dvd && (mainMovie || episodes || !titles.isEmpty() || !chapters.isEmpty() || minimumSeconds > 0))) {
    return cli::fail(usage);
  }

  QString error;
  if (!media::locateFfmpeg(pluginFolder(), &error)) return cli::fail(error);
  CatalogueLoadResult catalogue = loadCatalogue(dataFolder() + QStringLiteral("format.dat"));
  if (!catalogue.ok) return cli::fail(catalogue.error);
  // Profiles count from 0, so a catalogue of 40 takes 0 to 39. Negative numbers are already gone,
  // which the size_t cast below relies on.
  if (profile >= int(catalogue.profiles.size())) {
    return cli::fail(QStringLiteral("there is no profile %1 (the catalogue has %2)").arg(profile).arg(catalogue.profiles.size()));
  }

  ItemList items;
  // Stays empty for a DVD, so the loop over skipped files prints nothing then.
  AddFilesResult added;
  int unreadableTitles = 0;
  if (dvd) {
    const DvdLoadMode mode =
        mainMovie ? DvdLoadMode::MainMovie : episodes ? DvdLoadMode::Episodes : DvdLoadMode::AllMovies;
    if (!cli::loadDvdItems(dvdSource, mode, catalogue.profiles, profile, items, &error, minimumSeconds)) {
      return cli::fail(error);
    }
    // A named title whose description cannot be read is left out; the
    // others still convert.
    QList<int> readable;
    // A named title has three outcomes: one among the loaded items is kept, one beyond the disc's
    // title count ends the command, and one within the count but not loaded is reported and left
    // out. On a disc of 5 titles, --title 7 fails at once.
    for (int title : titles) {
      const bool listed = std::any_of(items.begin(), items.end(), [title](const auto& item) {
        return item->TitleNumber == title;
      });
      if (listed) {
        readable << title;
      } else if (title > dvdPlugIn().enumTitles(dvdSource)) {
        return cli::fail(QStringLiteral("title %1 is not among the loaded titles").arg(title));
      } else {
        cli::printErr(QStringLiteral("left out title %1: it cannot be read from %2\n").arg(title).arg(dvdSource));
        // Goes into `leftOut`, which keeps the exit status from being 0 even when the other titles
        // finish.
        ++unreadableTitles;
      }
    }
    // Without this check the emptied list would look as if no title had been named, and the titles
    // checked by loading would convert instead.
    if (!titles.isEmpty() && readable.isEmpty()) return cli::fail(QStringLiteral("none of the titles named can be read"));
    titles = readable;
  } else {
    QStringList absolute;
    for (const QString& file : files) absolute << QFileInfo(file).absoluteFilePath();
    added = addVideoFiles(items, absolute, catalogue.profiles, profile, {}, Thumbnail::Skip);
  }
  for (const SkippedFile& skipped : added.skipped) {
    cli::printErr(QStringLiteral("skipped %1: %2%3\n")
                      .arg(skipped.path, fileSkipText(skipped.reason),
                           skipped.detail.isEmpty() ? QString() : QStringLiteral(" (") + skipped.detail + ")"));
  }
  for (const auto& item : items) {
    // The overrides come before Checked is set, because applyOverrides replaces the whole item.
    // Each override goes to all items, and the first one refused ends the command.
    if (!applyOverrides(*item, overrides, &error)) return cli::fail(error);
    // Titles convert as loading checked them (the longest) unless named.
    if (!dvd) {
      item->Checked = true;
    } else if (!titles.isEmpty()) {
      item->Checked = titles.contains(item->TitleNumber);
    }
  }
  // Reached with an empty list when all the files were skipped; their reasons are on stderr by
  // now.
  if (items.isEmpty()) return cli::fail(QStringLiteral("no file could be added"));
  for (const auto& item : items) {
    // Unchecked titles are passed over, so a stream that is missing from a title that will not
    // convert is no error.
    if (item->TitleNumber > 0 && item->Checked && !settleTitleChoices(*item, overrides, chapters, &error)) {
      return cli::fail(error);
    }
  }

  BuildContext context;
  // --output goes before the folder from the settings, and a relative one is resolved against the
  // current folder. An empty refusal means the folder can be used.
  context.OutputFolder = outputDir.isEmpty() ? settings::outputDir() : QFileInfo(outputDir).absoluteFilePath();
  const QString refusal = outputFolderRefusal(context.OutputFolder);
  if (!refusal.isEmpty()) return cli::fail(QStringLiteral("the output folder %1 %2").arg(context.OutputFolder, refusal));
  context.Norm = catalogue.profiles[size_t(profile)].Norm;
  context.NormText = normTextAt(context.Norm);
  context.Merge = merge;
  context.Processors = QThread::idealThreadCount();

  int leftOut = int(added.skipped.size()) + unreadableTitles;
  RunSettings run;
  run.batchCountPosition = batch;
  run.priority = threadPriorityAt(settings::threadMode());
  run.resume = resume;
  // Seconds to whole microseconds: 1.5 becomes 1500000, and the default 120 becomes 120000000.
  run.segmentThresholdMicros = static_cast<int64_t>(segmentThresholdSeconds * 1e6);
  // Both ends get the same context and settings; with --emit-jobs nothing is converted here.
  if (!emitJobs.isEmpty()) return cli::emitJobFolder(items, context, run, stallSeconds, emitJobs, leftOut);
  return cli::runBatchToEnd(items, context, run, stallSeconds, leftOut);
}

}  // namespace

// runConvertVerb takes a QStringList, which picks the constructor for verbs that read their raw
// words themselves.
static ferrowind::cli::VerbRegistration kConvert("convert", &runConvertVerb);
