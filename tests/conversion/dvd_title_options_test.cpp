// What a DVD title asks of its conversion beyond the common options: the
// subtitle palette, NTSC's exact rate and its chapter marks.
#include "conversion/DvdTitleOptions.h"

#include "sources/TDVDItem.h"

#include <gtest/gtest.h>

namespace {

using namespace ferrowind;

// Chapters last one second each, which keeps expected times easy to read: chapter n starts at n -
// 1 seconds. Chapter numbers count from 1, the start array from 0. Starts are in milliseconds, but
// the trim is in microseconds and counts from the first chosen chapter, not from the title's
// start.
TDVDItem twelveChapterTitle() {
  TDVDItem item;
  item.TitleNumber = 1;
  item.TitleInfo.TitleSeconds = 12;
  item.TitleInfo.ChapterCount = 12;
  for (int c = 0; c < 12; ++c) item.TitleInfo.ChapterStartMillis[c] = 1000 * c;
  item.FromChapter = 1;
  item.ToChapter = 12;
  item.TrimEnd = 12000000;
  return item;
}

std::vector<int64_t> startsOf(const std::vector<ChapterMark>& marks) {
  std::vector<int64_t> starts;
  for (const ChapterMark& mark : marks) starts.push_back(mark.startMicros);
  return starts;
}

// Marks are moved so that the output begins at 0: chapters 3 to 5 start at 2, 3 and 4 s of the
// title and come out at 0, 1 and 2 s. Titles keep the disc's chapter numbers.
TEST(DvdTitleOptions, ChapterMarksHaveTheTimesTheyHaveInTheOutput) {
  TDVDItem item = twelveChapterTitle();
  item.FromChapter = 3;
  item.ToChapter = 5;
  item.TrimEnd = 3000000;
  std::vector<ChapterMark> marks = titleChapterMarks(item);
  EXPECT_EQ(startsOf(marks), (std::vector<int64_t>{0, 1000000, 2000000}));
  EXPECT_EQ(marks[0].title, "Chapter 3");
  EXPECT_EQ(marks[2].title, "Chapter 5");

  // A trim from 1.5 s to 2.5 s of the range: chapter 4 from 0, chapter 5 at 0.5 s.
  item.TrimStart = 1500000;
  item.TrimEnd = 2500000;
  // The range begins at 2 s, so the trim covers 3.5 s to 4.5 s of the title. Chapter 3 has ended
  // by then, chapter 4 is already running and is pulled to 0, and chapter 5 comes at 4 - 3.5 = 0.5
  // s.
  marks = titleChapterMarks(item);
  EXPECT_EQ(startsOf(marks), (std::vector<int64_t>{0, 500000}));
  EXPECT_EQ(marks[0].title, "Chapter 4");

  // The retry opened chapter 4 instead of 3: the output begins there.
  item.TrimStart = 0;
  item.TrimEnd = 2000000;
  // FromChapter still says 3 here; the title that was really opened takes precedence over it.
  item.OpenedTitle = DvdInput{"/d/", 1, 4, 5, 128, 0, 2, false};
  EXPECT_EQ(titleChapterMarks(item).front().title, "Chapter 4");

  // An item without a title has no chapters to mark.
  TDVDItem file;
  EXPECT_TRUE(titleChapterMarks(file).empty());
  EXPECT_TRUE(suffixKeepsChapters(".mkv") && suffixKeepsChapters(".MP4") && suffixKeepsChapters(".mov"));
  EXPECT_FALSE(suffixKeepsChapters(".avi") || suffixKeepsChapters(".mpg") || suffixKeepsChapters(".flv"));
}

// Both a chosen subtitle and known colours are needed, otherwise the text is empty. It lists 16
// colours as six lower-case hex digits, zeros kept, hence 15 commas.
TEST(DvdTitleOptions, ABurntSubtitleGetsTheTitlesPalette) {
  TDVDItem item = twelveChapterTitle();
  item.TitleInfo.PaletteKnown = 1;
  item.TitleInfo.Palette[0] = 0xFDFD01;
  item.TitleInfo.Palette[15] = 0x102030;
  EXPECT_EQ(dvdSubtitlePalette(item), "") << "no subtitle chosen";
  item.SubtitleId = 0x20;
  const QString words = dvdSubtitlePalette(item);
  EXPECT_TRUE(words.startsWith("fdfd01,000000,")) << words.toStdString();
  EXPECT_TRUE(words.endsWith(",102030"));
  EXPECT_EQ(words.count(u','), 15);
  item.TitleInfo.PaletteKnown = 0;
  EXPECT_EQ(dvdSubtitlePalette(item), "");
}

// Kept subpictures are rewritten with the title's colours, which the decoder
// then reads them with; without colours they are copied as they are.
TEST(DvdTitleOptions, KeptSubpicturesCarryTheTitlesPalette) {
  TDVDItem item = twelveChapterTitle();
  item.TitleInfo.VideoWidth = 720;
  item.TitleInfo.VideoHeight = 480;
  item.TitleInfo.Palette[0] = 0xFDFD01;
  item.SubtitleTracks = {2};
  TOutputOptions output;
  output.Tracks = {OutputTrack{OutputTrack::Kind::Audio, -1, 0x80, {}, {}, "eng", {}, true, false},
                   OutputTrack{OutputTrack::Kind::Subtitle, -1, 0x21, "copy", {}, "fra", {}, false, false}};
  EXPECT_EQ(dvdKeptSubpictureCanvas(item), "") << "no colours";
  EXPECT_EQ(dvdKeptSubpicturePalette(item), "");
  // The colour is already stored, but PaletteKnown is not set, so the track must stay a copy.
  keepSubpicturesWithPalette(item, output);
  EXPECT_EQ(output.Tracks[1].codec, "copy");

  item.TitleInfo.PaletteKnown = 1;
  item.ForcedSubtitlesOnly = true;
  EXPECT_EQ(dvdKeptSubpictureCanvas(item), "720x480");
  EXPECT_TRUE(dvdKeptSubpicturePalette(item).startsWith("fdfd01,000000,"));
  EXPECT_TRUE(dvdKeepsForcedSubpicturesOnly(item));
  // The same output is passed again and changed in place: the subtitle track goes from copy to
  // dvdsub and gets its palette, while the audio track is left alone.
  keepSubpicturesWithPalette(item, output);
  EXPECT_EQ(output.Tracks[0].codec, "");
  EXPECT_EQ(output.Tracks[1].codec, "dvdsub");
  EXPECT_TRUE(output.Tracks[1].palette.startsWith("fdfd01,000000,"));
  EXPECT_EQ(output.Tracks[1].palette.count(u','), 15);

  // ForcedSubtitlesOnly is still set, but without a kept track it has no effect.
  item.SubtitleTracks.clear();
  EXPECT_EQ(dvdKeptSubpictureCanvas(item), "") << "nothing kept";
  EXPECT_FALSE(dvdKeepsForcedSubpicturesOnly(item));
}

// The rate is matched with some tolerance, since 29.97 is not quite 30000/1001 and still gives the
// exact fraction. An empty text means no exact rate applies, as for 25, for a rate asked in
// FrameRate and for items that are not titles.
TEST(DvdTitleOptions, NtscTitlesKeepTheirExactRate) {
  TDVDItem item = twelveChapterTitle();
  const struct {
    double rate;
    const char* text;
  } cases[] = {{30000.0 / 1001, "30000/1001"}, {29.97, "30000/1001"}, {24000.0 / 1001, "24000/1001"}, {25, ""}};
  for (const auto& c : cases) {
    item.SourceFrameRate = c.rate;
    EXPECT_EQ(exactTitleRateText(item), c.text) << c.rate;
  }
  item.FrameRate = 25;  // the panel names its own rate
  item.SourceFrameRate = 30000.0 / 1001;
  EXPECT_EQ(exactTitleRateText(item), "");
  TDVDItem file;
  file.SourceFrameRate = 30000.0 / 1001;
  EXPECT_EQ(exactTitleRateText(file), "") << "files keep the general rule";
}

}  // namespace
