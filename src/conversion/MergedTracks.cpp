/*
 * Plans the tracks of a merged file from the first input and finds, for each input, the stream
 * that fills each of them. The first input alone is planned by planTracks; the later inputs are
 * then matched against that plan by track number and language. Sound is laid out before subtitles,
 * and each input's lists grow in step with the merged tracks, so a position means the same track
 * everywhere. A gap is stored as -1 and explained in a note.
 */
#include "conversion/MergedTracks.h"

#include "conversion/TrackPlan.h"
#include "dvdtitles/DvdInputText.h"
#include "sources/TDVDItem.h"

#include <algorithm>

namespace ferrowind {
namespace {

// An unstated language agrees with any other, so an unlabelled stream can still match by number.
bool languagesAgree(const QString& a, const QString& b) { return a.isEmpty() || b.isEmpty() || a == b; }

QString languageText(const QString& language) {
  return language.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(language);
}

// The 0-based place of the stream that fills track `number` (of `language`),
// -1 for none; `fits` says whether a candidate can be written as the track.
template <typename Track, typename Fits>
int matchingTrack(const std::vector<Track>& list, int number, const QString& language, std::vector<bool>& used,
                  Fits fits) {
  // The same number wins, then the language decides. For track 2 in "de" and a list of en, en, de,
  // place 1 disagrees, so the search below returns place 2.
  const int same = number - 1;
  if (same >= 0 && same < int(list.size()) && !used[size_t(same)] && fits(list[size_t(same)]) &&
      languagesAgree(list[size_t(same)].language, language)) {
    used[size_t(same)] = true;
    return same;
  }
  // Without a language to look for, the search below would accept any unlabelled stream, so only
  // the same number may match.
  if (language.isEmpty()) return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!used[i] && list[i].language == language && fits(list[i])) {
      used[i] = true;
      return int(i);
    }
  }
  return -1;
}

int streamOf(const MergeSource& source, int streamIndex) {
  return source.dvdTitle ? demuxerStreamId(streamIndex) : streamIndex;
}

// The comparison uses the numbering of streamOf, because carriedStreams holds program stream ids
// for a DVD title.
bool carries(const MergeSource& source, const SourceAudioTrack& track) {
  return source.carriedStreams.empty() ||
         std::find(source.carriedStreams.begin(), source.carriedStreams.end(), streamOf(source, track.streamIndex)) !=
             source.carriedStreams.end();
}

QString missingSoundNote(const MergeSource& source, int number, const QString& language) {
  return QStringLiteral("%1 has no sound track %2%3: that track is silent for its span of the merged file.")
      .arg(source.name)
      .arg(number)
      .arg(languageText(language));
}

}  // namespace

MergedTrackPlan planMergedTracks(const TDVDItem& first, const std::vector<MergeSource>& sources,
                                 const QString& suffix, bool outputHasAudio) {
  MergedTrackPlan merged;
  if (sources.empty()) return merged;
  const TrackPlan plan = planTracks(first, sources.front().tracks, suffix, outputHasAudio);
  if (!plan.chosen) return merged;
  merged.chosen = true;
  merged.notes = plan.notes;
  merged.refusal = plan.refusal;
  // A refused plan returns with its notes and the refusal, but with no tracks and no inputs.
  if (!plan.refusal.isEmpty()) return merged;

  merged.inputs.resize(sources.size());
  const SourceTracks& lead = sources.front().tracks;
  // Sound: every planned track, silence where an input has none.
  for (const PlannedTrack& track : plan.audio) {
    // Track numbers are 1-based places in the first input's list, so track 1 is element 0.
    const SourceAudioTrack& leadTrack = lead.audio[size_t(track.number - 1)];
    // The first sound track becomes the default, whatever the plan marked.
    merged.tracks.push_back(OutputTrack{OutputTrack::Kind::Audio, -1, 0, track.codec, {}, track.language,
                                        track.title, merged.tracks.empty(), track.forced});
    const bool there = carries(sources[0], leadTrack);
    // The -1 holds the place of a missing stream; skipping it would shift the later tracks of this
    // input.
    merged.inputs[0].audio.push_back(there ? streamOf(sources[0], leadTrack.streamIndex) : -1);
    if (!there) merged.notes << missingSoundNote(sources[0], track.number, leadTrack.language);
  }
  for (size_t i = 1; i < sources.size(); ++i) {
    // Shared by all sound tracks of this input, so that no stream fills two of them.
    std::vector<bool> used(sources[i].tracks.audio.size(), false);
    for (const PlannedTrack& track : plan.audio) {
      const QString language = lead.audio[size_t(track.number - 1)].language;
      const MergeSource& source = sources[i];
      const int place = matchingTrack(source.tracks.audio, track.number, language, used,
                                      [&source](const SourceAudioTrack& candidate) { return carries(source, candidate); });
      merged.inputs[i].audio.push_back(place < 0 ? -1 : streamOf(source, source.tracks.audio[size_t(place)].streamIndex));
      if (place < 0) merged.notes << missingSoundNote(source, track.number, language);
    }
  }

  // Subtitles: every planned track some input can fill; none for the span of
  // an input that cannot.
  for (const PlannedTrack& track : plan.subtitles) {
    const SourceSubtitleTrack& leadTrack = lead.subtitles[size_t(track.number - 1)];
    const bool timedText = track.codec != QLatin1String("copy") && track.codec != QLatin1String("srt");
    // Timed text can be made from any subtitle that is not a picture. Otherwise the codec must
    // equal the first input's, except that srt also takes mov_text.
    const auto fits = [&](const SourceSubtitleTrack& candidate) {
      if (timedText) return !candidate.picture;
      return candidate.codec == leadTrack.codec ||
             (track.codec == QLatin1String("srt") && candidate.codec == QLatin1String("mov_text"));
    };
    std::vector<int> streams(sources.size(), -1);
    bool filled = false;
    for (size_t i = 0; i < sources.size(); ++i) {
      if (sources[i].dvdTitle) {
        merged.notes << QStringLiteral("%1: subpictures of a DVD title are not kept in a merged file; "
                                       "subtitle track %2 has nothing for its span.")
                            .arg(sources[i].name)
                            .arg(track.number);
        continue;
      }
      int place = -1;
      if (i == 0) {
        // The plan was made from this input's own list, so its stream needs no matching.
        place = track.number - 1;
      } else {
        std::vector<bool> used(sources[i].tracks.subtitles.size(), false);
        place = matchingTrack(sources[i].tracks.subtitles, track.number, leadTrack.language, used, fits);
      }
      if (place < 0) {
        merged.notes << QStringLiteral("%1 has no subtitle track %2%3 that fits: that track is empty for its span of "
                                       "the merged file.")
                            .arg(sources[i].name)
                            .arg(track.number)
                            .arg(languageText(leadTrack.language));
        continue;
      }
      streams[i] = sources[i].tracks.subtitles[size_t(place)].streamIndex;
      filled = true;
    }
    // The streams are gathered first because a track that no input fills must add nothing to
    // either the tracks or the inputs; its notes remain.
    if (!filled) continue;
    merged.tracks.push_back(OutputTrack{OutputTrack::Kind::Subtitle, -1, 0, track.codec, {}, track.language,
                                        track.title, track.isDefault, track.forced});
    // Every input gets an entry, -1 included, to stay aligned with the track just added.
    for (size_t i = 0; i < sources.size(); ++i) merged.inputs[i].subtitles.push_back(streams[i]);
  }
  return merged;
}

}  // namespace ferrowind
