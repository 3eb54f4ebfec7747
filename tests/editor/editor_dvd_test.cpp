#include "EditorFixture.h"

#include "media/dvdload/DvdTitleLoader.h"
#include "editor/CropBandLayer.h"
#include "editor/PicturePane.h"
#include "media/dvd/DVDPlugIn.h"
#include "support/SampleDisc.h"

using namespace ferrowind;
using editortest::EditorTest;

namespace {

// DVD titles open in the editor through their "opendvd:" input, read by the
// same DVD reader as the prober's.
TEST_F(EditorTest, DvdTitlesOpenThroughTheirInputAndSwitchInTheStrip) {
  REQUIRE_SAMPLE_DISC(disc);
  DVDPlugIn plugIn;
  ASSERT_TRUE(plugIn.load(QStringLiteral(FERROWIND_APP_DIR "/Data")));
  const int count = plugIn.enumTitles(disc->iso);
  ASSERT_EQ(count, 3);
  DvdLoadSetup setup;
  setup.source = disc->iso;
  DvdLoadResult loaded = loadDvdTitles(describeTitles(plugIn, count), setup, DvdLoadHooks{});
  ASSERT_EQ(loaded.items.size(), 3u);
  m_items.setDvdMode(true);
  for (auto& item : loaded.items) {
    item->Thumbnail = Frame24(64, 49);
    m_items.add(std::move(item));
  }
  m_items.setCurrentRow(0);
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(m_form->editorLength(), 4000000);
  EXPECT_EQ(m_form->playback().Label7->text(), "00:00:04");
  EXPECT_EQ(m_form->workingFrame().width(), 720);
  EXPECT_EQ(m_form->workingFrame().height(), 576);
  EXPECT_EQ(m_form->frameSource().positionMicros(), 200000);

  m_form->trim().Edit1->setText("00:00:02.5");
  EXPECT_EQ(m_items.at(0)->TrimStart, 2500000);
  EXPECT_GE(m_form->frameSource().positionMicros(), 2500000);
  EXPECT_LT(m_form->frameSource().positionMicros(), 2560000);

  // The titles show with their pixel aspect: title 1 at 4:3 (768 x 576
  // shown), title 2 at 16:9 (1024 x 576), both panes alike.
  EXPECT_EQ(m_form->Image32->pictureRect(), (PictureRect{29, 0, 332, 227}));
  QTest::mouseClick(m_form->bsSkinScrollBox2->paintBox(), Qt::LeftButton, {}, QPoint(74 + 5, 20));
  ASSERT_EQ(m_items.currentRow(), 1);
  EXPECT_EQ(m_form->workingFrame().width(), 720);
  EXPECT_EQ(m_form->Image32->pictureRect(), (PictureRect{0, 11, 362, 215}));
  EXPECT_EQ(m_form->Image->pictureRect(), (PictureRect{0, 11, 365, 216}));
  const QString shots = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  if (!shots.isEmpty()) m_form->grab().save(shots + "/editor-dvd-wide.png");
  // The crop fields stay in stored pixels; the band covers the wide picture.
  QTest::mousePress(m_form->Crop_button, Qt::LeftButton);
  EXPECT_EQ(m_form->shownCrop(), (CropFields{0, 0, 720, 576, 720, 576}));
  EXPECT_EQ(m_form->crop().cropBand->band(), (BandRect{0, 11, 362, 215}));
  m_form->crop().NEdit2->setValue(360);
  EXPECT_NEAR(m_form->crop().cropBand->band().right, 181, 0.01);
  EXPECT_EQ(m_form->editedFrame().width(), 360);
  // The cropped half of a 16:9 picture shows 8:9.
  EXPECT_EQ(m_form->Image->pictureRect(), (PictureRect{81, 0, 283, 227}));
  QTest::mousePress(m_form->Effect_button, Qt::LeftButton);

  // Title 3 is NTSC.
  QTest::mouseClick(m_form->bsSkinScrollBox2->paintBox(), Qt::LeftButton, {}, QPoint(2 * 74 + 5, 20));
  EXPECT_EQ(m_items.currentRow(), 2);
  EXPECT_EQ(m_form->editorLength(), 3000000);
  EXPECT_EQ(m_form->workingFrame().height(), 480);
}

}  // namespace
