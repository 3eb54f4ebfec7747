/*
 * Checks how the facts read from a disc become an item that can be listed, named and converted.
 * Helpers fill TDVDTitleInfo by hand, and the functions under test then change a TDVDItem in
 * place. fillTitleItem gives the item its first state; chooseAudio, chooseSubtitle,
 * applyChapterRange and applyTitleProbe each adjust a part of it. The probe works out the file
 * size from DurationMicros, so the length has to be set before it runs. Listing works on a whole
 * disc instead, weighing each title against the others.
 */
#include "dvdtitles/DvdInputText.h"
#include "dvdtitles/DvdStreamChoices.h"
#include "dvdtitles/DvdTitleItem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ferrowind;

// Taking the array by reference keeps sizeof at 64; a pointer parameter would give the size of a
// pointer. Clearing first and copying at most 63 characters leaves a terminating zero even when
// the text is cut.
void setLanguage(char (&field)[64], const char* text) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, text, sizeof field - 1);
}

// The ids deliberately skip places: the second sound is 0x8A and the sole subtitle 0x2F. A choice
// therefore has to take its id from the table, as counting up from a base by position would give
// another one. The six-channel and the mono stream cover both sides of the down-mix.
TDVDTitleInfo twoAudioTitle() {
  TDVDTitleInfo info{};
  info.TitleSeconds = 120;
  info.VideoWidth = 720;
  info.VideoHeight = 576;
  info.ChapterCount = 5;
  info.AudioStreamCount = 2;
  info.AudioStreams[0].StreamId = 0x80;
  info.AudioStreams[0].Channels = 6;
  setLanguage(info.AudioStreams[0].Language, "en");
  info.AudioStreams[1].StreamId = 0x8A;
  info.AudioStreams[1].Channels = 1;
  setLanguage(info.AudioStreams[1].Language, "???");
  info.SubtitleStreamCount = 1;
  info.SubtitleStreams[0].StreamId = 0x2F;
  setLanguage(info.SubtitleStreams[0].Language, "fr");
  return info;
}

TEST(DvdStreamChoices, ListsStreamsAfterDisableWithFormatAndChannels) {
  TDVDTitleInfo info = twoAudioTitle();
  EXPECT_EQ(audioEntries(info), (QStringList{"Disable", "en AC-3 5.1", "Unknown DTS 1.0"}));
  EXPECT_EQ(subtitleEntries(info), (QStringList{"Disable", "fr"}));
  // Streams that would read the same are numbered in table order, while a label that occurs once
  // stays bare, as the lone "fr" did above.
  info.SubtitleStreamCount = 3;
  info.SubtitleStreams[1].StreamId = 0x20;
  setLanguage(info.SubtitleStreams[1].Language, "fr");
  info.SubtitleStreams[2].StreamId = 0x21;
  setLanguage(info.SubtitleStreams[2].Language, "???");
  EXPECT_EQ(subtitleEntries(info), (QStringList{"Disable", "fr #1", "fr #2", "Unknown"}));
  // The ids sit at the edges of the ranges: 0x87 is the last AC-3 id and 0x88 the first DTS one.
  const struct {
    int id;
    const char* format;
  } formats[] = {{0x80, "AC-3"}, {0x87, "AC-3"}, {0x88, "DTS"}, {0xA1, "LPCM"}, {0xC0, "MPEG"}, {0xC7, "MPEG"}};
  for (const auto& f : formats) EXPECT_EQ(audioFormatText(f.id), f.format) << f.id;
  const struct {
    int channels;
    const char* text;
  } layouts[] = {{1, "1.0"}, {2, "2.0"}, {5, "5.0"}, {6, "5.1"}, {8, "7.1"}};
  for (const auto& l : layouts) EXPECT_EQ(channelLayoutText(l.channels), l.text) << l.channels;
  // Without streams there is nothing to disable, so the list holds "N/A" in place of "Disable".
  const TDVDTitleInfo empty{};
  EXPECT_EQ(audioEntries(empty), QStringList{"N/A"});
  EXPECT_EQ(subtitleEntries(empty), QStringList{"N/A"});
}

TEST(DvdStreamChoices, ChoicesSetStreamIdsAndDownMix) {
  TDVDItem item;
  item.TitleInfo = twoAudioTitle();
  struct Case {
    int entry;
    int audioId;
    int channels;
  };
  // Entry 0 is "Disable", so entry n picks stream n - 1. Six channels become 2 and one stays 1.
  // Disabling comes last because it then has to clear values that an earlier choice has set.
  for (const Case& c : {Case{1, 0x80, 2}, Case{2, 0x8A, 1}, Case{0, 0, 0}}) {
    chooseAudio(item, c.entry);
    EXPECT_EQ(item.AudioTrackChoice, c.entry);
    EXPECT_EQ(item.AudioId, c.audioId) << c.entry;
    EXPECT_EQ(item.AudioChannels, c.channels) << c.entry;
  }
  chooseSubtitle(item, 1);
  EXPECT_EQ(item.SubtitleChoice, 1);
  EXPECT_EQ(item.SubtitleId, 0x2F);
  chooseSubtitle(item, 0);
  EXPECT_EQ(item.SubtitleId, 0);
  // An entry past the table (a stale position) chooses nothing.
  chooseSubtitle(item, 5);
  EXPECT_EQ(item.SubtitleId, 0);
  // Only layouts above stereo are reduced; mono is not raised to two channels.
  EXPECT_EQ(deliveredChannels(6), 2);
  EXPECT_EQ(deliveredChannels(2), 2);
  EXPECT_EQ(deliveredChannels(1), 1);
}

TEST(DvdTitleItem, LabelsAreMadeFitForFileNames) {
  // Characters unfit for file names, the tab included, each become one underscore. Outer spaces
  // and leading dots are dropped without a replacement. An empty label stays empty, which
  // fillTitleItem relies on to leave out the prefix.
  const struct {
    const char* label;
    const char* name;
  } cases[] = {{"PAL_COMPLEX", "PAL_COMPLEX"}, {"MY/DISC:1", "MY_DISC_1"}, {"a*b?c\"d<e>f|g\\h", "a_b_c_d_e_f_g_h"},
               {"  SPACED  ", "SPACED"}, {"..hidden", "hidden"}, {"tab\there", "tab_here"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(labelForNames(c.label), c.name) << c.label;
}

TEST(DvdTitleItem, FillsATitleAfterTheLongestRule) {
  TitleItemSetup setup;
  setup.source = "/discs/movie/";
  setup.labelForNames = labelForNames("MY/DISC:1");
  // Equal to the title's own length, so the title counts as the longest and gets checked.
  setup.longestSeconds = 120;
  TDVDItem item;
  // The position counts from 0 and the title number from 1: position 3 becomes title 4, in the
  // output name as well.
  fillTitleItem(item, twoAudioTitle(), 3, setup);
  EXPECT_TRUE(item.Checked);
  EXPECT_EQ(item.DurationMicros, 120000000);
  EXPECT_EQ(item.DurationText, "00:02:00");
  EXPECT_EQ(item.OutputBaseName, "MY_DISC_1_Title4");
  EXPECT_EQ(item.OutputFileName, item.OutputBaseName);
  EXPECT_EQ(item.TitleNumber, 4);
  EXPECT_EQ(item.FromChapter, 1);
  EXPECT_EQ(item.ToChapter, 5);
  EXPECT_EQ(item.AudioId, 0x80);
  EXPECT_EQ(item.AudioChannels, 2);
  EXPECT_EQ(item.AudioTrackChoice, 1);
  EXPECT_EQ(item.SubtitleId, 0);
  EXPECT_EQ(item.SourceExtension, "DVD");
  EXPECT_EQ(item.StatusText, "Ready");
  EXPECT_EQ(item.TrimEnd, item.DurationMicros);
  EXPECT_EQ(item.Volume, -1);
  EXPECT_EQ(item.SourceWidth, 720);
  EXPECT_EQ(item.DvdSource, "/discs/movie/");

  setup.labelForNames.clear();
  // Being 0.04 s short of the longest is enough to leave the title unchecked. The item is filled a
  // second time, so the earlier check mark must also be taken away.
  setup.longestSeconds = 120.04;
  fillTitleItem(item, twoAudioTitle(), 0, setup);
  EXPECT_FALSE(item.Checked);
  EXPECT_EQ(item.OutputBaseName, "Title1") << "no bare leading underscore";
  // The start chapter passed in replaces the item's own, here 2 instead of 1, while the end stays
  // at 5. A probe can thus move past a chapter that does not open without changing the item.
  EXPECT_EQ(titleProbeInputText(item, "/discs/movie/", 2),
            "opendvd:/discs/movie/|Title=1,FromChapter=2,ToChapter=5,AudioID=128,SubtitleID=0,AudioChannels=2,"
            "Deinterlace=0");
}

namespace listing {

// A disc of titles by their length; `plays` and `copyOf` by title number.
struct TitleRow {
  double seconds;
  // The default values let a row be written as a length alone, such as {30}.
  std::vector<int> plays = {};
  int copyOf = 0;
  bool valid = true;
};

// Builds the two parallel lists that listedTitles expects, one info and one valid flag per row.
// The answer has one flag per row in the same order.
std::vector<bool> listedOf(const std::vector<TitleRow>& rows, DvdLoadMode mode, double minimumSeconds = 0) {
  std::vector<TDVDTitleInfo> titles;
  std::vector<bool> valid;
  for (const TitleRow& row : rows) {
    TDVDTitleInfo info{};
    info.TitleSeconds = row.seconds;
    info.PlaysTitleCount = int(row.plays.size());
    // The row's list has to fit the fixed array in TDVDTitleInfo. Its entries are title numbers
    // counted from 1, not positions.
    std::copy(row.plays.begin(), row.plays.end(), info.PlaysTitles);
    info.DuplicateOf = row.copyOf;
    titles.push_back(info);
    valid.push_back(row.valid);
  }
  return listedTitles(titles, valid, mode, minimumSeconds);
}

}  // namespace listing

TEST(DvdTitleItem, EachLoadModeListsItsTitles) {
  using listing::listedOf;
  using M = DvdLoadMode;
  using V = std::vector<bool>;
  // Two titles share the longest length: both are the main movie.
  const std::vector<listing::TitleRow> movie{{30}, {90.5}, {90.5}, {1}, {200, {}, 0, false}};
  // The unreadable title claims 200 s, the greatest length on this disc. It is neither listed nor
  // counted as the longest, which leaves 90.5 s as the mark.
  EXPECT_EQ(listedOf(movie, M::MainMovie), (V{false, true, true, false, false}));
  EXPECT_EQ(listedOf(movie, M::AllMovies), (V{true, true, true, true, false}));
  EXPECT_EQ(listedOf(movie, M::AllMovies, 2), (V{true, true, true, false, false})) << "the 1-second dummy goes";
  EXPECT_EQ(listedOf(movie, M::AllMovies, 1), (V{true, true, true, true, false})) << "a title as long as the minimum stays";

  // A play all over three episodes, a copy of one, a trailer.
  const std::vector<listing::TitleRow> series{{1300}, {1320}, {1310}, {3930, {1, 2, 3}}, {1320, {}, 2}, {60}};
  // The episodes are the titles the play all names. The play all itself, the copy and the 60 s
  // trailer are not among them.
  EXPECT_EQ(listedOf(series, M::Episodes), (V{true, true, true, false, false, false}));
  // With the play all's 3930 s set aside, 1320 s is the longest. This mode does not filter copies,
  // so title 5 is listed beside title 2.
  EXPECT_EQ(listedOf(series, M::MainMovie), (V{false, true, false, false, true, false}))
      << "never the play all over its episodes";
  EXPECT_EQ(longestTitleSeconds({}), 0);

  // No play all: the titles within 20 % of the median length, copies left out.
  const std::vector<listing::TitleRow> loose{{1}, {1300}, {1500}, {1400}, {1400, {}, 4}, {2000}, {1}};
  // Without the copy and the 1 s titles, 1300, 1400, 1500 and 2000 s remain. A median between 1400
  // and 1500 puts the upper limit between 1680 and 1800 s, so the first three stay and 2000 goes.
  EXPECT_EQ(listedOf(loose, M::Episodes, 2), (V{false, true, true, true, false, false, false}));
}

TEST(DvdTitleItem, ProbeValuesGiveRatesSizesAndAspect) {
  struct Case {
    int64_t streamRate;
    QString info;
    int64_t sourceBitrate;
  };
  // The video stream's own rate comes first, and the overall rate in the info text steps in when
  // it is missing. Either one is capped at 7500000, as the rows with 9800 kb/s and 8000000 show. A
  // rate of 900 is too low to be believed, and with "N/A" beside it the result is 0, meaning
  // unknown.
  const Case cases[] = {
      {4000000, "  Duration: 00:02:00.000, start: 0.000000, bitrate: 6000 kb/s\r\n", 4000000},
      {0, "  Duration: 00:02:00.000, start: 0.000000, bitrate: 6000 kb/s\r\n", 6000000},
      {0, "  Duration: 00:02:00.000, start: 0.000000, bitrate: 9800 kb/s\r\n", 7500000},
      {8000000, "  Duration: 00:02:00.000, start: 0.000000, bitrate: N/A\r\n", 7500000},
      {900, "  Duration: 00:02:00.000, start: 0.000000, bitrate: N/A\r\n", 0},
  };
  for (const Case& c : cases) {
    TDVDItem item;
    item.DurationMicros = 120000000;
    TitleProbeValues values;
    values.videoStreamBitRate = c.streamRate;
    values.infoText = c.info;
    values.channels = 6;
    values.displayAspect = 16.0 / 9.0;
    applyTitleProbe(item, values);
    EXPECT_EQ(item.SourceBitrate, c.sourceBitrate) << c.info.toStdString() << c.streamRate;
    // The sound's rate follows from the channel count: 384000 for six channels here, 128000 for
    // two below.
    EXPECT_EQ(item.SourceAudioBitrate, 384000);
  }
  TDVDItem item;
  item.DurationMicros = 100000000;
  TitleProbeValues values;
  values.videoStreamBitRate = 4000000;
  values.channels = 2;
  applyTitleProbe(item, values);
  EXPECT_EQ(item.SourceAudioBitrate, 128000);
  EXPECT_EQ(item.SourceAspectText, "-1");
  // (128000 + 4000000) / 8000 kB/s for 100 s.
  EXPECT_EQ(item.FileSizeText, "51.6 MB");
}

// A title that plays its cells out of order or twice: the prober's rate is
// the bytes it saw over the time its timestamps spanned, here twice too high;
// the cells the title plays give the rate.
TEST(DvdTitleItem, ATitlesRateIsCountedFromTheCellsItPlays) {
  TDVDItem item;
  item.TitleInfo.TitleSeconds = 100;
  // The division drops a fraction and gives 12207 blocks of 2048 bytes, or 24999936 bytes. Over
  // 100 s that is about 1999995 bits per second, hence the tolerance in the check below.
  item.TitleInfo.PlayedBlocks = 100 * 250000 / 2048;  // 2 Mb/s over 100 s
  item.DurationMicros = 100000000;
  TitleProbeValues values;
  values.infoText = "  Duration: 00:00:50.000, start: 0.000000, bitrate: 4000 kb/s\r\n";
  values.channels = 2;
  applyTitleProbe(item, values);
  EXPECT_NEAR(double(item.SourceBitrate), 2000000, 1000);
  // About 2000000 for the picture plus 128000 for the sound is 266 kB/s, which makes 26.6 MB in
  // 100 s.
  EXPECT_EQ(item.FileSizeText, "26.6 MB");
  values.videoStreamBitRate = 3000000;  // a plausible stream rate still counts
  applyTitleProbe(item, values);
  EXPECT_EQ(item.SourceBitrate, 3000000);
}

}  // namespace

namespace {

using namespace ferrowind;

// Chapter n starts at n - 1 seconds and lasts one second, so expected lengths can be read off the
// chapter numbers.
TDVDTitleInfo twelveChapterTitle() {
  TDVDTitleInfo info{};
  info.TitleSeconds = 12.0;
  info.ChapterCount = 12;
  for (int c = 0; c < 12; ++c) info.ChapterStartMillis[c] = 1000 * c;
  return info;
}

}  // namespace

TEST(DvdTitleItem, LengthsAreRoundedToTheNearestSecond) {
  // Half a second rounds up. Rounding has to come before the split into hours, minutes and
  // seconds: 3599.6 s must carry through to 01:00:00 and not show 60 seconds.
  const struct {
    int64_t micros;
    const char* text;
  } cases[] = {{29967000, "00:00:30"}, {29499999, "00:00:29"}, {500000, "00:00:01"}, {0, "00:00:00"},
               {3599600000LL, "01:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(titleDurationText(c.micros), c.text) << c.micros;
}

TEST(DvdTitleItem, AChapterRangeGivesTheItemItsLengthAndTrim) {
  TDVDItem item;
  item.TitleInfo = twelveChapterTitle();
  item.TitleNumber = 1;
  // The range runs from the start of chapter 3 at 2 s to the start of chapter 6 at 5 s. TrimEnd is
  // counted from the start of the range, so it is 3 s and not 5 s.
  applyChapterRange(item, 3, 5);
  EXPECT_EQ(item.FromChapter, 3);
  EXPECT_EQ(item.ToChapter, 5);
  EXPECT_EQ(item.DurationMicros, 3000000);
  EXPECT_EQ(item.TrimEnd, 3000000);
  EXPECT_EQ(item.DurationText, "00:00:03");
  applyChapterRange(item, 12, 12);
  EXPECT_EQ(item.DurationMicros, 1000000) << "the last chapter runs to the title's end";

  // Past the table of starts the rest of the title is shared out evenly.
  TDVDTitleInfo many{};
  many.TitleSeconds = 300;
  many.ChapterCount = DVD_MAX_CHAPTER_STARTS + 2;
  for (int c = 0; c < DVD_MAX_CHAPTER_STARTS; ++c) many.ChapterStartMillis[c] = 2000 * c;
  // Chapters count from 1, so the last stored start belongs to chapter DVD_MAX_CHAPTER_STARTS.
  // That chapter and the two after it share the time up to 300 s, which puts the next start one
  // third of the way along.
  const int64_t lastKnown = 2000000LL * (DVD_MAX_CHAPTER_STARTS - 1);
  EXPECT_EQ(chapterStartMicros(many, DVD_MAX_CHAPTER_STARTS + 1), lastKnown + (300000000 - lastKnown) / 3);
  // One past the last chapter answers with the title's end, the value needed to close a range that
  // includes the last chapter.
  EXPECT_EQ(chapterStartMicros(many, DVD_MAX_CHAPTER_STARTS + 3), 300000000);
}

TEST(DvdStreamChoices, AChosenStreamTheTitleDoesNotCarryIsLeftOutAndTold) {
  const TDVDTitleInfo info = twoAudioTitle();
  DvdInput input;
  input.title = 4;
  input.audioId = 0x8A;
  input.audioChannels = 1;
  input.subtitleId = 0x2F;
  QStringList notes;
  // The ids in braces are the streams found in the title; 0x1E0 is the video. The sound 0x8A is
  // not among them, so its id and channel count both go to 0, while the subtitle is found and
  // stays.
  DvdInput kept = withoutAbsentStreams(input, info, {0x1E0, 0x80, 0x2F}, &notes);
  EXPECT_EQ(kept.audioId, 0);
  EXPECT_EQ(kept.audioChannels, 0);
  EXPECT_EQ(kept.subtitleId, 0x2F);
  ASSERT_EQ(notes.size(), 1);
  // The title number comes from the input, and the quoted name is the same text the sound list
  // shows for that stream.
  EXPECT_EQ(notes[0], "Title 4: the sound \"Unknown DTS 1.0\" is not in the title; it is converted without sound.");

  // Notes are collected in the caller's list, so it is emptied before each call to count only the
  // new ones.
  notes.clear();
  kept = withoutAbsentStreams(input, info, {0x1E0, 0x8A}, &notes);
  EXPECT_EQ(kept.audioId, 0x8A);
  EXPECT_EQ(kept.subtitleId, 0);
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(notes[0].contains("subtitle \"fr\""));

  notes.clear();
  EXPECT_EQ(withoutAbsentStreams(input, info, {}, &notes), input) << "nothing known, nothing left out";
  EXPECT_TRUE(notes.isEmpty());
}
