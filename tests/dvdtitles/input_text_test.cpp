/*
 * Pins down the one-line text that stands for a DVD title's input, in both directions. dvdInputOf
 * turns an item into a DvdInput, dvdInputText writes it out, and parseDvdInputText reads it back
 * or refuses it with a reason. The inputs are plain structs and strings, so no disc is opened:
 * titleItem supplies the item and kExample the expected text. The chapter retry builds on the same
 * text, so its callbacks parse what they are handed to see which range is being tried.
 */
#include "dvdtitles/DvdInputText.h"

#include "sources/TDVDItem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ferrowind;

// Stream ids stand in decimal here, so AudioID=128 is the item's 0x80. There is no Angle key,
// which reads back as angle 1.
const QString kExample = QStringLiteral(
    "opendvd:D:\\|Title=2,FromChapter=1,ToChapter=12,AudioID=128,SubtitleID=0,AudioChannels=2,Deinterlace=0");

// Number, stream and channels match kExample when the count is 12. A count of 0 gives the range 1
// to 0, which the retry test uses as a title without chapters.
TDVDItem titleItem(int chapterCount) {
  TDVDItem item;
  item.TitleNumber = 2;
  item.TitleInfo.ChapterCount = chapterCount;
  item.FromChapter = 1;
  item.ToChapter = chapterCount;
  item.AudioId = 0x80;
  item.AudioChannels = 2;
  return item;
}

TEST(DvdInputText, BuildsTheExampleInputOfATitle) {
  // The disc's stream has six channels while the text has to say 2: AudioChannels is what gets
  // delivered, not what the source holds.
  TDVDItem item = titleItem(12);
  item.TitleInfo.AudioStreamCount = 1;
  item.TitleInfo.AudioStreams[0].StreamId = 0x80;
  item.TitleInfo.AudioStreams[0].Channels = 6;
  EXPECT_EQ(dvdInputText(dvdInputOf(item, "D:\\", 1)), kExample);
}

TEST(DvdInputText, ReadsBackWhatItWrites) {
  const std::optional<DvdInput> parsed = parseDvdInputText(kExample, nullptr);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->source, "D:\\");
  EXPECT_EQ(parsed->title, 2);
  EXPECT_EQ(parsed->toChapter, 12);
  EXPECT_EQ(parsed->audioId, 128);
  EXPECT_FALSE(parsed->deinterlace);

  // The source holds the separator itself, so the reader cannot cut at the first bar: that would
  // leave "/media/my" as the source. The values follow the order source, title, first and last
  // chapter, audio, subtitle, channels, deinterlace; the angle keeps its default.
  const DvdInput input{"/media/my|disc/", 7, 3, 9, 0xC1, 0x21, 1, true};
  const std::optional<DvdInput> again = parseDvdInputText(dvdInputText(input), nullptr);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, input);
  // The keys may come in any order.
  const auto shuffled = parseDvdInputText(
      "opendvd:/d/|Deinterlace=1,AudioChannels=2,SubtitleID=33,AudioID=129,ToChapter=4,FromChapter=2,Title=3", nullptr);
  ASSERT_TRUE(shuffled);
  EXPECT_EQ(*shuffled, (DvdInput{"/d/", 3, 2, 4, 129, 33, 2, true}));
}

// A source holding "%" and a digit must come back as it went in, whatever
// the numbers after it.
TEST(DvdInputText, SourcesWithPercentSignsReadBackUnchanged) {
  // Chained QString::arg calls would take the "%1" in "/media/100%1 disc/" for a place marker and
  // put a number there, so the text must not be built that way.
  for (const char* source : {"/dev/sr%2", "/media/100%1 disc/", "/films/%9%8%7/", "/iso/%%3.iso", "/d/%/"}) {
    SCOPED_TRACE(source);
    const DvdInput input{QString::fromUtf8(source), 2, 1, 12, 128, 0, 2, false};
    const QString text = dvdInputText(input);
    // The written text is checked by itself, because a round trip alone would also pass if writer
    // and reader changed the source in matching ways.
    EXPECT_TRUE(text.startsWith(QStringLiteral("opendvd:") + source + "|Title=2,")) << text.toStdString();
    const std::optional<DvdInput> again = parseDvdInputText(text, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, input);
  }
}

TEST(DvdInputText, RefusesBadTextsWithAReason) {
  const QString fields = "Title=1,FromChapter=1,ToChapter=2,AudioID=128,SubtitleID=0,AudioChannels=2,Deinterlace=0";
  struct Case {
    QString text;
    QString reasonPart;
  };
  // Most rows spoil one thing in the otherwise complete fields, which ties the reason to that one
  // change. Title=0 and Title=100 are numbers outside the range, while a sign, a hex prefix, an
  // empty value or too many digits make it no number at all. A repeated key is refused even when
  // both values agree, as with Angle=2 given twice.
  const std::vector<Case> cases = {
      {"/dev/sr0|" + fields, "opendvd:"},
      {"opendvd:/dev/sr0", "\"|\""},
      {"opendvd:|" + fields, "no DVD source"},
      {"opendvd:/dev/sr0|1|1|1", "Key=Value"},
      {"opendvd:/d|" + fields + ",Speed=1", "unknown key 'Speed'"},
      {"opendvd:/d|" + fields + ",Angle=2,Angle=2", "given twice"},
      {"opendvd:/d|" + fields + ",Title=1", "twice"},
      {"opendvd:/d|Title=1,FromChapter=1,ToChapter=2,AudioID=128,SubtitleID=0,AudioChannels=2", "'Deinterlace' is missing"},
      {"opendvd:/d|" + QString(fields).replace("Title=1", "Title=0"), "out of range"},
      {"opendvd:/d|" + QString(fields).replace("Title=1", "Title=100"), "out of range"},
      {"opendvd:/d|" + QString(fields).replace("Title=1", "Title=-1"), "not a number"},
      {"opendvd:/d|" + QString(fields).replace("Title=1", "Title=0x1"), "not a number"},
      {"opendvd:/d|" + QString(fields).replace("Title=1", "Title=99999999999999"), "not a number"},
      {"opendvd:/d|" + QString(fields).replace("Title=1", "Title="), "not a number"},
      {"opendvd:/d|" + QString(fields).replace("AudioID=128", "AudioID=256"), "out of range"},
      {"opendvd:/d|" + QString(fields).replace("Deinterlace=0", "Deinterlace=2"), "out of range"},
      {"opendvd:/d|" + QString(fields).replace("AudioChannels=2", "AudioChannels=9"), "out of range"},
      {"opendvd:/d|" + QString(fields).replace("FromChapter=1", "FromChapter=3"), "after ToChapter"},
      {"opendvd:/d|" + QString(fields).replace("FromChapter=1", "FromChapter=0"), "out of range"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a reason left by an earlier case cannot satisfy this one.
    QString reason;
    EXPECT_FALSE(parseDvdInputText(c.text, &reason)) << c.text.toStdString();
    EXPECT_TRUE(reason.contains(c.reasonPart)) << c.text.toStdString() << " gave: " << reason.toStdString();
  }
}

TEST(DvdInputText, RetriesStartChaptersUntilOneOpens) {
  const TDVDItem item = titleItem(4);
  std::vector<int> tried;
  // The callback answers whether the text opened, and the call returns the text that did. With
  // chapters 1 to 4, starts 1 and 2 fail and 3 succeeds, so 4 is not tried; the end stays at 4
  // throughout.
  const QString opened = openWithChapterRetry(item, "/dvd/", [&](const QString& text) {
    const auto input = parseDvdInputText(text, nullptr);
    EXPECT_TRUE(input);
    EXPECT_EQ(input->toChapter, 4);
    tried.push_back(input->fromChapter);
    return input->fromChapter == 3;
  });
  EXPECT_EQ(tried, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(opened.contains("FromChapter=3,"));

  tried.clear();
  // When every start fails the result is empty, after one try for each of the four chapters.
  EXPECT_TRUE(openWithChapterRetry(item, "/dvd/", [&](const QString&) {
                tried.push_back(0);
                return false;
              }).isEmpty());
  EXPECT_EQ(tried.size(), 4u);

  bool called = false;
  // The assignment also returns true, so a single call would yield a text and fail both
  // expectations.
  EXPECT_TRUE(openWithChapterRetry(titleItem(0), "/dvd/", [&](const QString&) { return called = true; }).isEmpty());
  EXPECT_FALSE(called);
}

// The retry stays inside the item's chapter range, which it keeps at both ends.
TEST(DvdInputText, RetryStartsAtTheRangeAndEndsAtItsLastChapter) {
  // A range of 3 to 5 in a title of 12 allows three tries, neither before chapter 3 nor after
  // chapter 5.
  TDVDItem item = titleItem(12);
  item.FromChapter = 3;
  item.ToChapter = 5;
  std::vector<int> tried;
  EXPECT_TRUE(openWithChapterRetry(item, "/dvd/", [&](const QString& text) {
                const auto input = parseDvdInputText(text, nullptr);
                EXPECT_EQ(input->toChapter, 5);
                tried.push_back(input->fromChapter);
                return false;
              }).isEmpty());
  EXPECT_EQ(tried, (std::vector<int>{3, 4, 5}));
  item.ToChapter = 13;
  EXPECT_TRUE(openWithChapterRetry(item, "/dvd/", [&](const QString&) { return true; }).isEmpty())
      << "a range past the title opens nothing";
}

TEST(DvdInputText, ChapterRangesAreCheckedAgainstTheTitle) {
  const struct {
    int from, to;
    bool ok;
    const char* reasonPart;
  } cases[] = {{0, 0, true, ""}, {3, 5, true, ""}, {12, 12, true, ""}, {5, 3, false, "comes after"},
               {11, 13, false, "has 12 chapters"}};
  for (const auto& c : cases) {
    TDVDItem item = titleItem(12);
    item.FromChapter = c.from;
    item.ToChapter = c.to;
    ChapterRange range;
    QString reason;
    EXPECT_EQ(chapterRangeOf(item, &range, &reason), c.ok) << c.from << "-" << c.to;
    // A QString contains the empty string, so the accepted rows put no demand on the reason.
    EXPECT_TRUE(reason.contains(c.reasonPart)) << reason.toStdString();
    // A range of 0 to 0 means none was set. It has to be accepted, but the range it yields is left
    // open here.
    if (c.ok && c.from > 0) {
      EXPECT_EQ(range.from, c.from);
    }
  }
  // A single number is a range of one chapter, so "4" gives 4 to 4. A missing start, as in "-2",
  // is refused rather than read as open-ended. The numbers in refused rows are not compared.
  const struct {
    const char* text;
    bool ok;
    int from, to;
  } texts[] = {{"3-5", true, 3, 5}, {"4", true, 4, 4}, {"5-3", false, 0, 0}, {"0-2", false, 0, 0},
               {"a-b", false, 0, 0}, {"1-2-3", false, 0, 0}, {"-2", false, 0, 0}, {"", false, 0, 0}};
  for (const auto& t : texts) {
    ChapterRange range;
    QString reason;
    EXPECT_EQ(parseChapterRange(t.text, &range, &reason), t.ok) << t.text;
    if (t.ok) {
      EXPECT_EQ(range.from, t.from);
      EXPECT_EQ(range.to, t.to);
    } else {
      EXPECT_FALSE(reason.isEmpty());
    }
  }
}

TEST(DvdInputText, AnAngleIsWrittenOnlyPastTheFirst) {
  TDVDItem item = titleItem(12);
  // The item counts angles so that 0 also means the first, while a text without the key parses as
  // 1.
  item.Angle = 0;
  EXPECT_EQ(dvdInputText(dvdInputOf(item, "D:\\", 1)), kExample) << "the first angle keeps the text as it was";
  item.Angle = 3;
  const QString text = dvdInputText(dvdInputOf(item, "/d/", 1));
  EXPECT_TRUE(text.endsWith(",Angle=3")) << text.toStdString();
  const std::optional<DvdInput> parsed = parseDvdInputText(text, nullptr);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->angle, 3);
  EXPECT_EQ(parseDvdInputText(kExample, nullptr)->angle, 1);
  QString reason;
  EXPECT_FALSE(parseDvdInputText(QString(text).replace("Angle=3", "Angle=10"), &reason));
  EXPECT_TRUE(reason.contains("out of range")) << reason.toStdString();
}

// The source passed in is only a fallback for an item that has none of its own.
TEST(DvdInputText, TitleKeepsTheSourceItWasLoadedFrom) {
  TDVDItem item = titleItem(3);
  EXPECT_EQ(dvdSourceOf(item, "/dev/sr1"), "/dev/sr1");
  item.DvdSource = "/discs/a/";
  EXPECT_EQ(dvdSourceOf(item, "/dev/sr1"), "/discs/a/");
}

// MPEG audio ids from 0xC0 gain 0x100, the low part of the start code 00 00 01 C0. AC-3, DTS, LPCM
// and subtitle ids pass through unchanged.
TEST(DvdInputText, DemuxerSeesMpegAudioByItsStartCode) {
  EXPECT_EQ(demuxerStreamId(0x80), 0x80);
  EXPECT_EQ(demuxerStreamId(0x88), 0x88);
  EXPECT_EQ(demuxerStreamId(0xA0), 0xA0);
  EXPECT_EQ(demuxerStreamId(0x21), 0x21);
  EXPECT_EQ(demuxerStreamId(0xC0), 0x1C0);
  EXPECT_EQ(demuxerStreamId(0xC7), 0x1C7);
}

}  // namespace
