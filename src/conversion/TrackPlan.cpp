/*
 * Turns an item's chosen sound and subtitle numbers into the tracks one output will hold, or into
 * a sentence saying why it cannot. planTracks looks up by suffix what the container can carry,
 * checks every number against the source, then settles sound, kept subtitles and the burnt-in one
 * in that order. Numbers count from 1 and are turned into list indexes only after that check. A
 * refusal returns at once and may leave the plan partly filled, so `refusal` has to be read before
 * the track lists.
 */
#include "conversion/TrackPlan.h"

#include "sources/TDVDItem.h"

namespace ferrowind {
namespace {

QString withoutDot(const QString& suffix) { return suffix.startsWith(u'.') ? suffix.mid(1) : suffix; }

QString containerName(const QString& suffix) { return withoutDot(suffix).toUpper(); }

QString trackNames(const std::vector<int>& numbers) {
  QStringList names;
  for (const int number : numbers) names << QString::number(number);
  return names.join(QStringLiteral(", "));
}

// The leading space belongs to the text, so the note can set it straight after the track number
// and an unstated language leaves no gap.
QString languageText(const QString& language) {
  return language.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(language);
}

// QuickTime files name languages from a fixed list of their own, which has
// some in the older, bibliographic form ("ger", not "deu", but "fra"); a code
// outside it is not written at all. MP4 and Matroska take any code.
QString writtenLanguage(const QString& language, const QString& suffix) {
  // Each pair is the code looked for, then the code written: "deu" becomes "ger", while "fra" has
  // no pair and passes through unchanged.
  static const char* const kBibliographic[][2] = {
      {"sqi", "alb"}, {"hye", "arm"}, {"mya", "bur"}, {"zho", "chi"}, {"nld", "dut"}, {"kat", "geo"},
      {"deu", "ger"}, {"ell", "gre"}, {"isl", "ice"}, {"mkd", "mac"}, {"msa", "may"}, {"bod", "tib"}};
  if (withoutDot(suffix).toLower() != QLatin1String("mov")) return language;
  for (const auto& pair : kBibliographic) {
    if (language == QLatin1String(pair[0])) return QString::fromLatin1(pair[1]);
  }
  return language;
}

}  // namespace

// The braces fill severalAudio, textCodec and pictureSubtitles in that order. A suffix not named
// here gets the defaults: one sound track and no subtitles.
TrackCarriage trackCarriage(const QString& suffix) {
  const QString name = withoutDot(suffix).toLower();
  if (name == QLatin1String("mkv") || name == QLatin1String("mka")) {
    return {true, QStringLiteral("copy"), true};
  }
  if (name == QLatin1String("webm")) return {true, QStringLiteral("webvtt"), false};
  if (name == QLatin1String("mp4") || name == QLatin1String("m4v") || name == QLatin1String("mov") ||
      name == QLatin1String("3gp") || name == QLatin1String("3g2")) {
    return {true, QStringLiteral("mov_text"), false};
  }
  if (name == QLatin1String("m4a")) return {true, {}, false};
  return {};
}

TrackPlan planTracks(const TDVDItem& item, const SourceTracks& source, const QString& suffix, bool outputHasAudio) {
  TrackPlan plan;
  plan.chosen = !item.AudioTracks.empty() || !item.SubtitleTracks.empty() || item.BurnSubtitle > 0;
  if (!plan.chosen) return plan;
  const TrackCarriage carriage = trackCarriage(suffix);
  const QString container = containerName(suffix);

  // These range checks must stay ahead of the rest, because the code below indexes the source's
  // lists with number - 1 unchecked.
  for (const int number : item.AudioTracks) {
    if (number < 1 || number > int(source.audio.size())) {
      plan.refusal = QStringLiteral("Sound track %1 is not in the source, which has %2.")
                         .arg(number)
                         .arg(source.audio.size());
      return plan;
    }
  }
  for (const int number : item.SubtitleTracks) {
    if (number < 1 || number > int(source.subtitles.size())) {
      plan.refusal = QStringLiteral("Subtitle track %1 is not in the source, which has %2.")
                         .arg(number)
                         .arg(source.subtitles.size());
      return plan;
    }
  }
  if (item.BurnSubtitle < 0 || item.BurnSubtitle > int(source.subtitles.size())) {
    plan.refusal = QStringLiteral("Subtitle track %1 to burn in is not in the source, which has %2.")
                       .arg(item.BurnSubtitle)
                       .arg(source.subtitles.size());
    return plan;
  }

  // Sound: no choice keeps the source's default track, as a single output did.
  std::vector<int> audioNumbers = item.AudioTracks;
  // Reached when only subtitles were chosen: the first track marked default is taken, or track 1
  // if none is marked.
  if (audioNumbers.empty() && !source.audio.empty()) {
    int fallback = 1;
    for (size_t i = 0; i < source.audio.size(); ++i) {
      if (source.audio[i].isDefault) {
        fallback = int(i) + 1;
        break;
      }
    }
    audioNumbers = {fallback};
  }
  // Cleared only after the checks, so a wrong sound number is refused even for an output without
  // sound.
  if (!outputHasAudio) audioNumbers.clear();
  // With tracks 3, 1, 2 chosen for "avi", track 3 stays and the note lists "1, 2": the item's
  // order decides, not the source's.
  if (audioNumbers.size() > 1 && !carriage.severalAudio) {
    const std::vector<int> left(audioNumbers.begin() + 1, audioNumbers.end());
    plan.notes << QStringLiteral("%1 holds one sound track: track %2%3 is kept, %4 left out.")
                      .arg(container)
                      .arg(audioNumbers.front())
                      .arg(languageText(source.audio[audioNumbers.front() - 1].language), trackNames(left));
    audioNumbers.resize(1);
  }
  for (const int number : audioNumbers) {
    const SourceAudioTrack& track = source.audio[number - 1];
    // `plan.audio.empty()` is read before the push, so only the first planned track becomes the
    // default.
    plan.audio.push_back(PlannedTrack{number, track.streamIndex, {}, writtenLanguage(track.language, suffix), track.title,
                                      plan.audio.empty(), track.forced});
  }

  // Subtitles kept as tracks.
  for (const int number : item.SubtitleTracks) {
    const SourceSubtitleTrack& track = source.subtitles[number - 1];
    // Only a picture subtitle the container cannot hold is skipped for being burnt in; any other
    // is both kept as a track and drawn.
    if (track.picture && !carriage.pictureSubtitles) {
      if (number == item.BurnSubtitle) continue;  // it is in the picture instead
      plan.refusal = QStringLiteral(
                         "%1 cannot carry picture subtitles (track %2, %3): burn it into the picture "
                         "(BurnSubtitle=%2) or convert to MKV.")
                         .arg(container)
                         .arg(number)
                         .arg(track.codec);
      return plan;
    }
    if (!track.picture && carriage.textCodec.isEmpty()) {
      plan.refusal = QStringLiteral(
                         "%1 cannot carry subtitle tracks (track %2): burn it into the picture "
                         "(BurnSubtitle=%2) or convert to MKV, MP4 or MOV.")
                         .arg(container)
                         .arg(number);
      return plan;
    }
    // Matroska keeps text as it is, except MP4's timed text, which it has no place for.
    QString codec = track.picture ? QStringLiteral("copy") : carriage.textCodec;
    // Only Matroska's carriage gives "copy" for text, so mov_text going into MP4 stays mov_text
    // and into MKV becomes srt.
    if (codec == QLatin1String("copy") && track.codec == QLatin1String("mov_text")) codec = QStringLiteral("srt");
    plan.subtitles.push_back(
        PlannedTrack{number, track.streamIndex, codec, writtenLanguage(track.language, suffix), track.title, false,
                     track.forced});
  }

  if (item.BurnSubtitle > 0) {
    const SourceSubtitleTrack& track = source.subtitles[item.BurnSubtitle - 1];
    plan.burn = PlannedBurn{item.BurnSubtitle, track.streamIndex, track.picture};
  }
  return plan;
}

}  // namespace ferrowind
