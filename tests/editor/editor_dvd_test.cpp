/*
 * Opens the three titles of a sample DVD image in the editor and checks the length, frame size and
 * trimming of the first, then a switch to the third. The titles pass from the plug-in through the
 * loader into the item list, which must be filled and have a current row before the form opens.
 */
#include "EditorFixture.h"

#include "dvdload/DvdTitleLoader.h"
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
  EXPECT_EQ(m_form->Label7->text(), "00:00:04");
  EXPECT_EQ(m_form->workingFrame().width(), 720);
  EXPECT_EQ(m_form->workingFrame().height(), 576);
  EXPECT_EQ(m_form->frameSource().positionMicros(), 200000);

  // Typed text takes effect as it changes, with no separate commit: 2.5 s is stored exactly as
  // 2500000, while the shown frame may lie a little later, by less than 60 ms.
  m_form->Edit1->setText("00:00:02.5");
  EXPECT_EQ(m_items.at(0)->TrimStart, 2500000);
  EXPECT_GE(m_form->frameSource().positionMicros(), 2500000);
  EXPECT_LT(m_form->frameSource().positionMicros(), 2560000);

  // Title 3 is NTSC.
  QTest::mouseClick(m_form->bsSkinScrollBox2->paintBox(), Qt::LeftButton, {}, QPoint(2 * 74 + 5, 20));
  EXPECT_EQ(m_items.currentRow(), 2);
  EXPECT_EQ(m_form->editorLength(), 3000000);
  EXPECT_EQ(m_form->workingFrame().height(), 480);
}

}  // namespace
