// Loading the titles of real DVD structures into items.
#include "support/SampleDisc.h"

#include "media/dvdload/DvdTitleLoader.h"
#include "media/dvdload/VolumeLabel.h"
#include "dvdtitles/DvdInputText.h"
#include "media/dvd/DVDPlugIn.h"
#include "support/TestMedia.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ferrowind;

// One plug-in object serves all tests of this program. load() runs on each call and its result is
// dropped here, so a test that depends on it asserts isLoaded() itself.
DVDPlugIn& loadedPlugIn() {
  static DVDPlugIn plugIn;
  plugIn.load(QStringLiteral(FERROWIND_APP_DIR "/Data"));
  return plugIn;
}

// Three titles, the first shortest and the last two equally long.
const dvdfixture::DvdPaths* unevenDisc(QString* error) {
  // Static, so the folder lives until the program ends and the paths handed out stay valid for
  // each test that uses the disc.
  static QTemporaryDir dir;
  static dvdfixture::DvdPaths paths;
  // The initialiser runs once, on the first call. A failure is remembered too: later calls return
  // null at once and do not try again.
  static bool made = [] {
    dvdfixture::TitleSpec shortTitle;
    shortTitle.seconds = 1;
    shortTitle.audio = {{dvdfixture::AudioCodec::Ac3, 2, "en"}};
    dvdfixture::TitleSpec longTitle;
    longTitle.seconds = 3;
    longTitle.audio = {{dvdfixture::AudioCodec::Ac3, 2, "en"}, {dvdfixture::AudioCodec::Mp2, 1, "it"}};
    longTitle.chapters = "0,1.5";
    return dvdfixture::makeDvd(dir.path(), {shortTitle, longTitle, longTitle}, "UNEVEN", paths, nullptr);
  }();
  if (!made && error) *error = QStringLiteral("the uneven disc could not be made");
  return made ? &paths : nullptr;
}

// describeTitles() gets no source, only the plug-in and a count, so enumTitles() has to run first
// on the same plug-in object.
std::vector<TitleDescription> describe(const QString& source) {
  DVDPlugIn& plugIn = loadedPlugIn();
  const int count = plugIn.enumTitles(source);
  return describeTitles(plugIn, count);
}

TEST(DvdTitleLoader, AllMoviesListsEveryTitleAndChecksTheLongest) {
  QString error;
  const dvdfixture::DvdPaths* disc = unevenDisc(&error);
  ASSERT_NE(disc, nullptr) << error.toStdString();
  ASSERT_TRUE(loadedPlugIn().isLoaded());
  DvdLoadSetup setup;
  setup.source = disc->iso;
  QStringList progress;
  DvdLoadHooks hooks;
  hooks.progress = [&](int position, int maximum, const QString& text) {
    progress << QString("%1/%2 %3").arg(position).arg(maximum).arg(text);
  };
  const DvdLoadResult result = loadDvdTitles(describe(disc->iso), setup, hooks);
  // Positions count from 0, so with three titles the last report is 2 of 3, not 3 of 3.
  EXPECT_EQ(progress, (QStringList{"0/3 Add: 0 / 3", "1/3 Add: 1 / 3", "2/3 Add: 2 / 3"}));
  ASSERT_EQ(result.items.size(), 3u);
  // The title of one second stays unchecked; both titles of three seconds are checked, because a
  // tie for the longest counts for each of them.
  const bool checked[] = {false, true, true};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TDVDItem& item = *result.items[size_t(i)];
    EXPECT_EQ(item.Checked, checked[i]);
    EXPECT_EQ(item.TitleNumber, i + 1);
    EXPECT_EQ(item.OutputBaseName, QString("Title%1").arg(i + 1));
    EXPECT_EQ(item.DvdSource, disc->iso);
    EXPECT_EQ(item.SourceSampleRate, 48000);
    EXPECT_EQ(item.SourceChannels, 2);
    EXPECT_NEAR(item.SourceFrameRate, 25.0, 0.01);
    EXPECT_GT(item.SourceBitrate, 0);
    // Compared as text: 4:3 written with 15 significant digits, so a change of number formatting
    // fails here as well.
    EXPECT_EQ(item.SourceAspectText, "1.33333333333333");
    EXPECT_FALSE(item.FileSizeText.isEmpty());
    EXPECT_FALSE(item.EstimatedSizeText.isEmpty());
  }
  EXPECT_EQ(result.items[1]->ToChapter, 2);
  // One open per title: none failed, none was probed twice.
  EXPECT_EQ(result.timings.probeOpens, 3);
  EXPECT_EQ(result.timings.titlesProbed, 3);
}

TEST(DvdTitleLoader, MainMovieKeepsTheEquallyLongestTitles) {
  QString error;
  const dvdfixture::DvdPaths* disc = unevenDisc(&error);
  ASSERT_NE(disc, nullptr) << error.toStdString();
  DvdLoadSetup setup;
  setup.source = disc->folder;
  setup.mode = DvdLoadMode::MainMovie;
  QStringList progress;
  DvdLoadHooks hooks;
  hooks.progress = [&](int position, int maximum, const QString& text) {
    progress << QString("%1/%2 %3").arg(position).arg(maximum).arg(text);
  };
  const DvdLoadResult result = loadDvdTitles(describe(disc->folder), setup, hooks);
  // Three equal reports, as many as the disc has titles, although only two items are kept.
  EXPECT_EQ(progress, QStringList(3, "1/1 Add: 1 / 1"));
  ASSERT_EQ(result.items.size(), 2u);
  // Number and name come from the title's place on the disc, not in the result: the first item is
  // title 2.
  EXPECT_EQ(result.items[0]->TitleNumber, 2);
  EXPECT_EQ(result.items[0]->OutputBaseName, "Title2");
  EXPECT_EQ(result.items[1]->TitleNumber, 3);
  EXPECT_TRUE(result.items[0]->Checked && result.items[1]->Checked);
  // Only the two kept titles are opened; the short one is dropped without a probe.
  EXPECT_EQ(result.timings.probeOpens, 2);
}

TEST(DvdTitleLoader, CancelStopsBeforeTheNextTitle) {
  REQUIRE_SAMPLE_DISC(disc);
  DvdLoadSetup setup;
  setup.source = disc->folder;
  int asked = 0;
  DvdLoadHooks hooks;
  // The old value is compared, so the first question gets no and the second yes: title 1 is
  // loaded, title 2 is not. A third question would get no again, so one yes has to be enough.
  hooks.cancelled = [&] { return asked++ == 1; };
  const DvdLoadResult result = loadDvdTitles(describe(disc->folder), setup, hooks);
  EXPECT_TRUE(result.cancelled);
  // Cancelling keeps what was loaded before it.
  ASSERT_EQ(result.items.size(), 1u);
  EXPECT_EQ(result.items[0]->TitleNumber, 1);
}

TEST(DvdTitleLoader, ProbeRetriesFromTheNextChapter) {
  REQUIRE_SAMPLE_DISC(disc);
  QTemporaryDir dir;
  const QString copy = dir.path() + "/dvd";
  ASSERT_TRUE(dvdfixture::copyTree(disc->folder, copy));
  ASSERT_TRUE(dvdfixture::moveCellPastEnd(copy + "/VIDEO_TS/VTS_01_0.IFO", 1));
  std::vector<TitleDescription> titles = describe(copy);
  ASSERT_GE(titles.size(), 1u);
  // Cut down to the damaged title, so that the two opens counted below are both its own: chapter 1
  // fails, chapter 2 succeeds.
  titles.resize(1);
  DvdLoadSetup setup;
  setup.source = copy;
  const DvdLoadResult result = loadDvdTitles(titles, setup, {});
  ASSERT_EQ(result.items.size(), 1u);
  EXPECT_EQ(result.timings.probeOpens, 2);
  EXPECT_EQ(result.items[0]->SourceSampleRate, 48000);
  EXPECT_EQ(result.items[0]->SourceWidth, 720);
}

TEST(DvdTitleLoader, ATitleWithoutChaptersIsListedUnprobed) {
  TitleDescription title;
  title.valid = true;
  title.info.TitleSeconds = 5;
  DvdLoadSetup setup;
  // Nothing can be opened at this path, yet the title is still listed; zero opens shows that no
  // probe was even tried.
  setup.source = "/nowhere/";
  const DvdLoadResult result = loadDvdTitles({title}, setup, {});
  ASSERT_EQ(result.items.size(), 1u);
  EXPECT_EQ(result.timings.probeOpens, 0);
  EXPECT_EQ(result.items[0]->SourceAspectText, "-1");
  // The only title is also the longest, so it is checked even though it was not probed.
  EXPECT_TRUE(result.items[0]->Checked);
}

TEST(VolumeLabel, ImagesGoByTheirLabelAndFoldersByTheirName) {
  REQUIRE_COMPLEX_DISC(disc);
  EXPECT_EQ(discVolumeIdentifier(disc->iso), "PAL_COMPLEX");
  EXPECT_EQ(dvdSourceVolumeLabel(disc->iso), "PAL_COMPLEX");
  EXPECT_EQ(dvdSourceVolumeLabel(disc->folder), "COMPLEX_FOLDER");
  // A closing slash or a VIDEO_TS at the end is dropped before the name is taken, so all three
  // spellings of the folder give one label.
  EXPECT_EQ(dvdSourceVolumeLabel(disc->folder + "/"), "COMPLEX_FOLDER");
  EXPECT_EQ(dvdSourceVolumeLabel(disc->folder + "/VIDEO_TS"), "COMPLEX_FOLDER");
  // A drive that cannot be read gives an empty label.
  EXPECT_EQ(dvdSourceVolumeLabel("/dev/nosuchdrive"), "");
}

}  // namespace
