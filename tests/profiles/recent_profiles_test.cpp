// Recent slots, applying a chosen profile to items, and what a choice stores.
#include "common/ProgramFolder.h"
#include "profiles/ProfileChoice.h"
#include "settings/AppSettings.h"
#include "support/TestMedia.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ferrowind;

namespace {

// Sets the leading slots and leaves the rest at -1, so expected values can be written short. The
// list must not be longer than kRecentSlots.
RecentSlots slotsOf(std::initializer_list<int> front) {
  RecentSlots recent;
  recent.fill(-1);
  int n = 0;
  for (int v : front) recent[size_t(n++)] = v;
  return recent;
}

// The chosen index goes to the front, the others move one place back, and the place its old entry
// moves to is emptied instead of closed up. Choosing 2 in 1, 2, 3 first gives 2, 1, 2, 3, and then
// the second 2 becomes -1.
TEST(RecentSlots, ShiftTable) {
  struct Case {
    const char* name;
    RecentSlots before;
    int chosen;
    RecentSlots after;
  };
  RecentSlots full;
  // Fills every slot with 100 to 115, so 115 is the entry in the last slot.
  for (int n = 0; n < kRecentSlots; ++n) full[size_t(n)] = 100 + n;
  RecentSlots fullShifted;
  fullShifted[0] = 7;
  for (int n = 1; n < kRecentSlots; ++n) fullShifted[size_t(n)] = 100 + n - 1;
  // Moving back would push the old 115 past the end, so no hole is left: the result is 115
  // followed by 100 to 114.
  RecentSlots lastChosen = full;
  lastChosen[0] = 115;
  for (int n = 1; n < kRecentSlots; ++n) lastChosen[size_t(n)] = 100 + n - 1;
  const std::vector<Case> cases = {
      {"middle entry leaves a hole", slotsOf({1, 2, 3}), 2, slotsOf({2, 1, -1, 3})},
      {"new entry goes first", slotsOf({1, 2, 3}), 9, slotsOf({9, 1, 2, 3})},
      {"first entry again", slotsOf({1, 2}), 1, slotsOf({1, -1, 2})},
      {"empty slots", slotsOf({}), 4, slotsOf({4})},
      {"a full list drops the last", full, 7, fullShifted},
      {"the last one chosen falls off its own place", full, 115, lastChosen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shiftRecentSlots(c.before, c.chosen), c.after);
  }
}

TEST(RecentSlots, PageSkipsEmptyAndForeignSlots) {
  // With 10 profiles, 50 is outside the catalogue and is dropped like -1. Index 0 is a real
  // profile and stays, and the slot order is kept.
  EXPECT_EQ(recentPageProfiles(slotsOf({2, -1, 1, 50, 0}), 10), (std::vector<int>{2, 1, 0}));
  EXPECT_TRUE(recentPageProfiles(slotsOf({}), 10).empty());
}

// Only the two values that steer the size estimate vary. A video rate of -1 leaves the estimate to
// the source's rate or to the rule for titles.
TFormat profileWith(int64_t videoBitrate, const QString& videoEncoder) {
  TFormat p;
  p.Name = QStringLiteral("Tablet MP4");
  p.Extension = QStringLiteral(".mp4");
  p.Width = 800;
  p.Height = 480;
  p.VideoBitrate = videoBitrate;
  p.FrameRate = 29.97;
  p.SampleRate = 44100;
  p.AudioBitrate = 128000;
  p.ChannelCount = 2;
  p.AudioEncoder = QStringLiteral("AAC");
  p.VideoEncoder = videoEncoder;
  return p;
}

// Status and volume get values the profile would not give, so the tests can see that the first is
// reset and the second is left alone.
void addSource(ItemList& items, bool checked) {
  TDVDItem& item = items.addNew();
  item.Checked = checked;
  item.DurationMicros = 60000000;
  item.SourceBitrate = 1000000;
  item.SourceAudioBitrate = 128000;
  item.StatusText = QStringLiteral("Finished");
  item.Volume = 150;
}

TEST(ApplyProfile, EveryItemTakesTheProfileCheckedOrNot) {
  ItemList items;
  addSource(items, true);
  addSource(items, false);
  applyProfileToItems(items, profileWith(1500000, QStringLiteral("H264")), 12);
  for (const auto& item : items) {
    EXPECT_EQ(item->ProfileIndex, 12);
    EXPECT_EQ(item->ProfileName, "Tablet MP4");
    EXPECT_EQ(item->Extension, ".mp4");
    EXPECT_EQ(item->OutputWidth, 800);
    EXPECT_EQ(item->OutputHeight, 480);
    EXPECT_EQ(item->VideoBitrate, 1500000);
    EXPECT_DOUBLE_EQ(item->FrameRate, 29.97);
    EXPECT_EQ(item->SampleRate, 44100);
    EXPECT_EQ(item->AudioBitrate, 128000);
    EXPECT_EQ(item->ChannelCount, 2);
    EXPECT_EQ(item->AudioEncoder, "AAC");
    EXPECT_EQ(item->VideoEncoder, "H264");
    EXPECT_EQ(item->StatusText, "Ready");
    EXPECT_EQ(item->EstimatedSizeText, "12.2 MB");  // 60 s at 1,628,000 bit/s
    EXPECT_EQ(item->Volume, 150);                   // the profile has no volume
  }
}

// The estimate depends on both source kind and encoder. For an MPEG2 title, 928,000 bit/s over 60
// s is 6,960,000 bytes, shown as 7.0 MB.
TEST(ApplyProfile, TitlesEstimateWithTheDvdRule) {
  struct Case {
    const char* encoder;
    SourceKind kind;
    const char* estimate;
  };
  // 60 s; a profile that keeps the source's video rate.
  const Case cases[] = {
      {"H264", SourceKind::File, "8.5 MB"},       // 1,000,000 + 128,000
      {"H264", SourceKind::DvdTitle, "23.5 MB"},  // 3,000,000 + 128,000
      {"AVC1", SourceKind::DvdTitle, "23.5 MB"},
      {"MPEG2", SourceKind::DvdTitle, "7.0 MB"},  // 800,000 + 128,000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoder);
    ItemList items;
    // applyProfileToItems() is not told the source kind, so it has to come from the list and must
    // be set before the call.
    items.setDvdMode(c.kind == SourceKind::DvdTitle);
    addSource(items, true);
    applyProfileToItems(items, profileWith(-1, QLatin1String(c.encoder)), 0);
    EXPECT_EQ(items.at(0)->EstimatedSizeText, c.estimate);
  }
}

// Each test gets its own program folder, so stored choices neither reach the real settings nor
// leak into the next test. The override is cleared before the temporary folder is deleted.
class ProfileChoiceStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    setProgramFolderOverride(m_dir.path());
  }
  void TearDown() override { setProgramFolderOverride(QString()); }
  QTemporaryDir m_dir;
};

TEST_F(ProfileChoiceStore, ANewDefaultShiftsTheStoredSlots) {
  writeRecentSlots(slotsOf({3, 5, 7}));
  settings::setDefaultProfile(3);
  // The choice 5 differs from the default 3, so the slots shift and the new default is stored. The
  // -9 further down is a fallback that is never written, so reading it would mean the key is
  // absent.
  EXPECT_TRUE(recordProfileChoice(QStringLiteral("Recent"), 5, 3, 20));
  EXPECT_EQ(readRecentSlots(20), slotsOf({5, 3, -1, 7}));
  EXPECT_EQ(settings::defaultProfile(20), 5);
  IniFile ini = settings::settingsFile();
  EXPECT_EQ(ini.readString(QStringLiteral("LastClick"), QStringLiteral("Root"), QString()), "Recent");
  EXPECT_EQ(ini.readInteger(QStringLiteral("LastClick"), QStringLiteral("Subitem"), -9), 5);
}

TEST_F(ProfileChoiceStore, TheCurrentDefaultOnlyWritesLastClick) {
  writeRecentSlots(slotsOf({3, 5, 7}));
  settings::setDefaultProfile(5);
  // Choosing the profile that is already the default returns false and leaves the slots alone,
  // though the page name is still stored.
  EXPECT_FALSE(recordProfileChoice(QStringLiteral("Video"), 5, 5, 20));
  EXPECT_EQ(readRecentSlots(20), slotsOf({3, 5, 7}));
  IniFile ini = settings::settingsFile();
  EXPECT_EQ(ini.readString(QStringLiteral("LastClick"), QStringLiteral("Root"), QString()), "Video");
}

TEST_F(ProfileChoiceStore, StoredIndexesOutsideTheCatalogueAreEmptied) {
  writeRecentSlots(slotsOf({3, 99, 7}));
  EXPECT_TRUE(recordProfileChoice(QStringLiteral("HD"), 1, 0, 20));
  // With 20 profiles the stored 99 is read as -1 before the shift. Slots are numbered from 1 in
  // the file, so the emptied slot ends up as Recent_3, and -1 is really written there.
  EXPECT_EQ(readRecentSlots(20), slotsOf({1, 3, -1, 7}));
  IniFile ini = settings::settingsFile();
  EXPECT_EQ(ini.readInteger(QStringLiteral("ProFiles"), QStringLiteral("Recent_3"), -9), -1);
}

}  // namespace
