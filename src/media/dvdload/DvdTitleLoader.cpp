/*
 * Builds the list items of a DVD's titles. describeTitles asks the plug-in for the descriptions;
 * loadDvdTitles chooses which titles to list, fills an item for each, has probeTitleItem decode a
 * picture to learn the stream facts, and asks for a thumbnail through the hooks. The titles are
 * worked through one after another, with the hooks called in between.
 */
#include "media/dvdload/DvdTitleLoader.h"

#include "dvdtitles/DvdInputText.h"
#include "media/dvd/DVDPlugIn.h"
#include "media/probe/TFFDecoder.h"
#include "media/dvd/DvdTitleStream.h"
#include "media/probe/SourceFactsOf.h"

#include <QElapsedTimer>

namespace ferrowind {
namespace {

int64_t microsSince(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1000; }

}  // namespace

// A failed title keeps its place, so an index into the result is the plug-in's title number. A
// negative count gives an empty list.
std::vector<TitleDescription> describeTitles(DVDPlugIn& plugIn, int titleCount) {
  std::vector<TitleDescription> titles(size_t(std::max(titleCount, 0)));
  for (int i = 0; i < titleCount; ++i) titles[size_t(i)].valid = plugIn.getTitle(i, titles[size_t(i)].info);
  return titles;
}

void probeTitleItem(TDVDItem& item, const QString& source, int* opens) {
  // The disc's state is taken before reading, so that a change made meanwhile
  // makes the facts stale rather than wrong.
  const std::optional<FileIdentity> disc = dvdSourceIdentity(source);
  // One decoder serves the attempts, so the facts taken below are those it holds after the last
  // one, also when none succeeded.
  TFFDecoder decoder;
  const std::optional<DvdInput> opened =
      openWithChapterRetry(titleProbeInput(item, source, 1), [&](const DvdInput& input) {
        if (opens) ++*opens;
        return decoder.open(input) && decoder.decodeNextPicture();
      });
  const MediaFacts& facts = decoder.facts();
  // A disc whose state cannot be told (a drive device) is opened again to be
  // converted.
  item.TitleLoad.reset();
  // Facts are kept for reuse only when a picture was decoded and the disc's state is known, to be
  // compared against later.
  if (opened && disc) {
    item.TitleLoad = TDVDItem::LoadedTitle{*opened, KnownInput{*disc, sourceFactsOf(facts)}, facts.titleStreamIds};
  }
  TitleProbeValues values;
  values.videoStreamBitRate = facts.videoBitRate;
  values.bitRate = facts.bitRate;
  values.frameRate = facts.frameRate;
  values.sampleRate = facts.sampleRate;
  values.channels = facts.channels;
  values.displayAspect = facts.displayAspect;
  applyTitleProbe(item, values);
}

DvdLoadResult loadDvdTitles(const std::vector<TitleDescription>& titles, const DvdLoadSetup& setup,
                            const DvdLoadHooks& hooks) {
  DvdLoadResult result;
  const int count = int(titles.size());
  // Holds valid titles only, for the longest length; infos and valid keep a slot per title so that
  // listed can be indexed by title number.
  std::vector<TDVDTitleInfo> described;
  std::vector<TDVDTitleInfo> infos;
  std::vector<bool> valid;
  for (const TitleDescription& title : titles) {
    if (title.valid) described.push_back(title.info);
    infos.push_back(title.info);
    valid.push_back(title.valid);
  }
  const std::vector<bool> listed = listedTitles(infos, valid, setup.mode, setup.minimumSeconds);
  TitleItemSetup itemSetup;
  itemSetup.source = setup.source;
  itemSetup.labelForNames = labelForNames(setup.volumeLabel);
  itemSetup.longestSeconds = longestTitleSeconds(described);
  itemSetup.profile = setup.profile;
  itemSetup.profileIndex = setup.profileIndex;
  const bool allMovies = setup.mode != DvdLoadMode::MainMovie;

  for (int i = 0; i < count; ++i) {
    // Items finished before a cancel stay in the result.
    if (hooks.cancelled && hooks.cancelled()) {
      result.cancelled = true;
      break;
    }
    if (hooks.progress) {
      if (allMovies) {
        // Called for unlisted titles as well, so the position follows the title number: for 12
        // titles it runs from 0 to 11.
        hooks.progress(i, count, QStringLiteral("Add: %1 / %2").arg(i).arg(count));
      } else {
        hooks.progress(1, 1, QStringLiteral("Add: 1 / 1"));
      }
    }
    const TitleDescription& title = titles[size_t(i)];
    if (!listed[size_t(i)]) continue;
    auto item = std::make_unique<TDVDItem>();
    fillTitleItem(*item, title.info, i, itemSetup);
    // Episodes are listed to be converted, each of them.
    if (setup.mode == DvdLoadMode::Episodes) item->Checked = true;
    QElapsedTimer timer;
    timer.start();
    // A title without chapters has nothing to open, so it gets default probe values.
    if (item->TitleInfo.ChapterCount >= 1) {
      probeTitleItem(*item, setup.source, &result.timings.probeOpens);
      ++result.timings.titlesProbed;
    } else {
      applyTitleProbe(*item, TitleProbeValues{});
    }
    result.timings.probeMicros += microsSince(timer);
    if (hooks.thumbnail) {
      timer.restart();
      item->Thumbnail = hooks.thumbnail(*item, i);
      result.timings.thumbnailMicros += microsSince(timer);
    }
    result.items.push_back(std::move(item));
    if (hooks.itemAdded) hooks.itemAdded();
  }
  return result;
}

}  // namespace ferrowind
