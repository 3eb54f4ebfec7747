// Filling the parameter combos from a profile and an item, and writing the
// panel's choices back into items.
#include "profiles/ParameterValues.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ferrowind;

namespace {

// Quotes keep entries with spaces in one piece. The entries that the first test expects are never
// the first of their list, so a wrong fall back to entry 0 would show.
TFormat phoneProfile() {
  TFormat p;
  p.SizeList = QStringLiteral("\"320*240\",\"640*480\",\"Smart Fit\"");
  p.FrameRateList = QStringLiteral("\"15 fps\",\"25 fps\",\"29.97 fps\",\"Smart Fit\"");
  p.VideoBitrateList = QStringLiteral("\"768 kbps\",\"1500 kbps\",\"Smart Fit\"");
  p.AudioBitrateList = QStringLiteral("\"64 kbps\",\"128 kbps\",\"Smart Fit\"");
  p.SampleRateList = QStringLiteral("\"22050 Hz\",\"44100 Hz\",\"Smart Fit\"");
  p.ChannelsList = QStringLiteral("\"1 Channel Mono\",\"2 Channels Stereo\",\"6 Channels\",\"Smart Fit\"");
  p.AudioEncoderList = QStringLiteral("\"AAC\",\"MP3\"");
  p.VideoEncoderList = QStringLiteral("\"H264\",\"MPEG4\"");
  p.Norm = 2;
  return p;
}

// The numeric arguments convert into each other without complaint, so their order matters: bit/s,
// frames per second, bit/s, then Hz. The fixed encoders are the second entries of the lists in
// phoneProfile().
TDVDItem itemWith(int w, int h, int64_t vbps, double fps, int64_t abps, int64_t hz, int channels) {
  TDVDItem item;
  item.OutputWidth = w;
  item.OutputHeight = h;
  item.VideoBitrate = vbps;
  item.FrameRate = fps;
  item.AudioBitrate = abps;
  item.SampleRate = hz;
  item.ChannelCount = channels;
  item.VideoEncoder = QStringLiteral("MPEG4");
  item.AudioEncoder = QStringLiteral("MP3");
  return item;
}

TEST(ParameterFill, SelectsTheEntryBuiltFromTheItem) {
  TDVDItem item = itemWith(640, 480, 1500000, 29.97, 128000, 44100, 6);
  const ParameterFill fill = parameterFill(phoneProfile(), item);
  // QStringList::value() gives an empty string for an index outside the list, so a selection of -1
  // fails the comparison instead of reading out of bounds.
  EXPECT_EQ(fill.size.entries.value(fill.size.selected), "640*480");
  EXPECT_EQ(fill.videoBitrate.entries.value(fill.videoBitrate.selected), "1500 kbps");
  EXPECT_EQ(fill.frameRate.entries.value(fill.frameRate.selected), "29.97 fps");
  EXPECT_EQ(fill.audioBitrate.entries.value(fill.audioBitrate.selected), "128 kbps");
  EXPECT_EQ(fill.sampleRate.entries.value(fill.sampleRate.selected), "44100 Hz");
  EXPECT_EQ(fill.channels.entries.value(fill.channels.selected), "6 Channels");
  EXPECT_EQ(fill.videoEncoder.entries.value(fill.videoEncoder.selected), "MPEG4");
  EXPECT_EQ(fill.audioEncoder.entries.value(fill.audioEncoder.selected), "MP3");
  EXPECT_EQ(fill.norm, 2);
}

TEST(ParameterFill, UnmatchedTextsFallBackToTheFirstEntry) {
  // -1 x -1 looks for "-1*-1", which no list holds, so not even "Smart Fit" is chosen.
  TDVDItem item = itemWith(-1, -1, -1, -1.0, -1, -1, -1);
  item.VideoEncoder = QStringLiteral("THEORA");
  const ParameterFill fill = parameterFill(phoneProfile(), item);
  // The audio encoder is left out because itemWith() still sets MP3, which the profile does list,
  // as its second entry.
  for (const ComboFill* combo : {&fill.size, &fill.videoBitrate, &fill.frameRate, &fill.audioBitrate,
                                 &fill.sampleRate, &fill.channels, &fill.videoEncoder}) {
    EXPECT_EQ(combo->selected, 0);
  }
  EXPECT_EQ(sizeChoiceText(item), "-1*-1");
  // Dividing -1 by 1000 in whole numbers gives 0, so the text carries no minus sign. It matches no
  // entry either.
  EXPECT_EQ(videoBitrateChoiceText(item), "0 kbps");
}

TEST(ParameterFill, EmptyEncoderListsOfferDefaultAndEmptyItemEncodersBecomeMinusOne) {
  TFormat profile = phoneProfile();
  profile.AudioEncoderList.clear();
  profile.VideoEncoderList.clear();
  TDVDItem item = itemWith(320, 240, 768000, 25, 64000, 22050, 2);
  item.VideoEncoder.clear();
  item.AudioEncoder.clear();
  // This call also changes the item: an empty encoder is replaced by "-1". That text is not in the
  // one-entry list, so the selection falls back to entry 0, "Default".
  const ParameterFill fill = parameterFill(profile, item);
  EXPECT_EQ(fill.videoEncoder.entries, QStringList{"Default"});
  EXPECT_EQ(fill.audioEncoder.entries, QStringList{"Default"});
  EXPECT_EQ(fill.videoEncoder.selected, 0);
  EXPECT_EQ(item.VideoEncoder, "-1");
  EXPECT_EQ(item.AudioEncoder, "-1");
}

TEST(ParameterFill, EmptyListsSelectNothing) {
  TDVDItem item = itemWith(320, 240, 768000, 25, 64000, 22050, 2);
  const ParameterFill fill = parameterFill(TFormat{}, item);
  EXPECT_TRUE(fill.size.entries.isEmpty());
  // Only the encoder combos get a substitute entry. A size list without entries must select -1,
  // since index 0 would point at nothing.
  EXPECT_EQ(fill.size.selected, -1);
}

TEST(ParameterFill, NumberTextsDoNotDependOnTheFractionDigits) {
  TDVDItem item = itemWith(320, 240, 1999999, 25.0, 96000, 48000, 1);
  EXPECT_EQ(frameRateChoiceText(item), "25 fps");
  // Video rates are cut to whole kbps, so 1,999,999 bit/s reads 1999 and not 2000. Audio rates
  // keep their fraction: 22,500 bit/s reads 22.5.
  EXPECT_EQ(videoBitrateChoiceText(item), "1999 kbps");
  EXPECT_EQ(audioBitrateChoiceText(item), "96 kbps");
  EXPECT_EQ(channelsChoiceText(item), "1 Channel Mono");
  item.AudioBitrate = 22500;
  EXPECT_EQ(audioBitrateChoiceText(item), "22.5 kbps");
  // Four channels have no wording of their own, so the bare number comes back.
  item.ChannelCount = 4;
  EXPECT_EQ(channelsChoiceText(item), "4");
}

// Each text can be read as a value, and the numbers and encoders differ from those in
// sourceItem(). A test can therefore tell a field that was written from one that kept its old
// value.
PanelTexts baseTexts() {
  PanelTexts t;
  t.size = QStringLiteral("640*480");
  t.videoBitrate = QStringLiteral("1500 kbps");
  t.frameRate = QStringLiteral("25 fps");
  t.videoEncoder = QStringLiteral("H264");
  t.audioEncoder = QStringLiteral("AAC");
  t.aspect = QStringLiteral("Auto");
  t.sampleRate = QStringLiteral("44100 Hz");
  t.channels = QStringLiteral("2 Channels Stereo");
  t.volume = QStringLiteral("Keep original");
  t.audioBitrate = QStringLiteral("128 kbps");
  return t;
}

// The output fields hold unusual values such as 100 x 50 so that a kept field is easy to
// recognise. The source fields feed "Smart Fit" and the size estimate, and the status starts as
// "Finished" so that the change to "Ready" is visible.
TDVDItem sourceItem() {
  TDVDItem item = itemWith(100, 50, 700000, 12.0, 32000, 8000, 1);
  item.SourceWidth = 720;
  item.SourceHeight = 576;
  item.SourceBitrate = 2000000;
  item.SourceAudioBitrate = 192000;
  item.DurationMicros = 60000000;
  item.StatusText = QStringLiteral("Finished");
  return item;
}

TEST(ApplyPanel, EveryFieldTakesItsControl) {
  TDVDItem item = sourceItem();
  PanelTexts t = baseTexts();
  t.aspect = QStringLiteral("16:9");
  t.volume = QStringLiteral("200");
  applyPanelToItem(item, t, SourceKind::File);
  EXPECT_EQ(item.OutputWidth, 640);
  EXPECT_EQ(item.OutputHeight, 480);
  EXPECT_EQ(item.VideoBitrate, 1500000);
  EXPECT_EQ(item.AudioBitrate, 128000);
  EXPECT_DOUBLE_EQ(item.FrameRate, 25.0);
  EXPECT_EQ(item.SampleRate, 44100);
  EXPECT_EQ(item.ChannelCount, 2);
  EXPECT_EQ(item.VideoEncoder, "H264");
  EXPECT_EQ(item.AudioEncoder, "AAC");
  EXPECT_EQ(item.AspectText, "16:9");
  EXPECT_EQ(item.Volume, 200);
  EXPECT_EQ(item.StatusText, "Ready");
  // 60 s at (1,500,000 + 128,000) bit/s.
  EXPECT_EQ(item.EstimatedSizeText, "12.2 MB");
}

// One control changed from the base texts, and what the item then holds.
struct ChoiceCase {
  const char* name;
  PanelTexts texts;
  // Looks only at the fields its case is about. The status is checked once for all cases in the
  // loop.
  std::function<void(const TDVDItem&)> check;
};

TEST(ApplyPanel, ChoicesTable) {
  // Copies the base texts for each case and hands the copy to the change by reference, so no case
  // sees the edits of another.
  auto with = [](auto change) {
    PanelTexts t = baseTexts();
    change(t);
    return t;
  };
  // Three outcomes recur. Readable text is converted, "Smart Fit" stores -1 (except for the size,
  // which copies the source's width and height), and unreadable text leaves the field as it was.
  // The halves of a size are read separately, so "abc*360" changes only the height. The huge video
  // rate fits in 64 bits as kbps but not after multiplying by 1000, so it counts as unreadable and
  // 700,000 stays.
  const std::vector<ChoiceCase> cases = {
      {"smart fit size copies the source size", with([](PanelTexts& t) { t.size = "Smart Fit"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.OutputWidth, 720); EXPECT_EQ(i.OutputHeight, 576); }},
      {"size half not a number keeps that half", with([](PanelTexts& t) { t.size = "abc*360"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.OutputWidth, 100); EXPECT_EQ(i.OutputHeight, 360); }},
      {"size without star keeps both", with([](PanelTexts& t) { t.size = "Original"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.OutputWidth, 100); EXPECT_EQ(i.OutputHeight, 50); }},
      {"128 kbps audio", with([](PanelTexts& t) { t.audioBitrate = "128 kbps"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.AudioBitrate, 128000); }},
      {"fractional audio rate rounds", with([](PanelTexts& t) { t.audioBitrate = "22.05 kbps"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.AudioBitrate, 22050); }},
      {"smart fit audio rate", with([](PanelTexts& t) { t.audioBitrate = "Smart Fit"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.AudioBitrate, -1); }},
      {"audio rate not a number keeps", with([](PanelTexts& t) { t.audioBitrate = "lots"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.AudioBitrate, 32000); }},
      {"smart fit video rate", with([](PanelTexts& t) { t.videoBitrate = "Smart Fit"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.VideoBitrate, -1); }},
      {"video rate not a number keeps whole kbps", with([](PanelTexts& t) { t.videoBitrate = "x kbps"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.VideoBitrate, 700000); }},
      {"huge video rate does not wrap",
       with([](PanelTexts& t) { t.videoBitrate = "9223372036854775807 kbps"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.VideoBitrate, 700000); }},
      {"29.97 fps", with([](PanelTexts& t) { t.frameRate = "29.97 fps"; }),
       [](const TDVDItem& i) { EXPECT_DOUBLE_EQ(i.FrameRate, 29.97); }},
      {"smart fit frame rate", with([](PanelTexts& t) { t.frameRate = "Smart Fit"; }),
       [](const TDVDItem& i) { EXPECT_DOUBLE_EQ(i.FrameRate, -1.0); }},
      {"frame rate with two points keeps", with([](PanelTexts& t) { t.frameRate = "29.9.7 fps"; }),
       [](const TDVDItem& i) { EXPECT_DOUBLE_EQ(i.FrameRate, 12.0); }},
      {"sample rate", with([](PanelTexts& t) { t.sampleRate = "22050 Hz"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.SampleRate, 22050); }},
      {"smart fit sample rate", with([](PanelTexts& t) { t.sampleRate = "Smart Fit"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.SampleRate, -1); }},
      {"6 Channels", with([](PanelTexts& t) { t.channels = "6 Channels"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.ChannelCount, 6); }},
      {"2 Channels Stereo", with([](PanelTexts& t) { t.channels = "2 Channels Stereo"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.ChannelCount, 2); }},
      {"five channels become six", with([](PanelTexts& t) { t.channels = "5 Channels"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.ChannelCount, 6); }},
      {"smart fit channels", with([](PanelTexts& t) { t.channels = "Smart Fit"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.ChannelCount, -1); }},
      {"keep original volume", with([](PanelTexts& t) { t.volume = "Keep original"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.Volume, -1); }},
      {"volume zero", with([](PanelTexts& t) { t.volume = "0"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.Volume, 0); }},
      {"default encoders are stored as shown",
       with([](PanelTexts& t) { t.videoEncoder = t.audioEncoder = "Default"; }),
       [](const TDVDItem& i) { EXPECT_EQ(i.VideoEncoder, "Default"); EXPECT_EQ(i.AudioEncoder, "Default"); }},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh item for each case makes "keeps" mean the values of sourceItem() and not what the
    // previous case wrote.
    TDVDItem item = sourceItem();
    applyPanelToItem(item, c.texts, SourceKind::File);
    c.check(item);
    // The status returns to "Ready" even when the changed text could not be read.
    EXPECT_EQ(item.StatusText, "Ready");
  }
}

TEST(ApplyPanel, EstimateUsesTheDvdRuleForTitles) {
  PanelTexts t = baseTexts();
  // With both rates on "Smart Fit" the item stores -1, so the estimate has to take its rates from
  // elsewhere: the source's rates for a file, and a fixed 3,000,000 bit/s of H264 video for a
  // title.
  t.videoBitrate = QStringLiteral("Smart Fit");
  t.audioBitrate = QStringLiteral("Smart Fit");
  t.videoEncoder = QStringLiteral("H264");
  // The two items start out equal, so the source kind alone accounts for the different estimates.
  TDVDItem file = sourceItem();
  TDVDItem title = sourceItem();
  applyPanelToItem(file, t, SourceKind::File);
  applyPanelToItem(title, t, SourceKind::DvdTitle);
  // 60 s: file at 2,000,000 + 192,000 bit/s; title at 3,000,000 + 192,000.
  EXPECT_EQ(file.EstimatedSizeText, "16.4 MB");
  // 3,192,000 bit/s for 60 s is 23,940,000 bytes. The file's 2,192,000 bit/s gives 16,440,000.
  EXPECT_EQ(title.EstimatedSizeText, "23.9 MB");
}

}  // namespace
