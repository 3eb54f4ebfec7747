/*
 * Drives the editor's crop mode through its edit fields and its draggable band. Typed edges and
 * dragged bands both end up in the item's Crop fields, in picture pixels, and the edited pane then
 * shows the cropped size. The band itself lives in pane pixels, whose place the item keeps in its
 * CropView fields so that it can return after the editor is closed. A crop of the whole picture
 * counts as no crop.
 */
#include "EditorFixture.h"

#include "editor/CropBandLayer.h"
#include "editor/PicturePane.h"

#include <QSpinBox>

using namespace ferrowind;
using editortest::EditorTest;

namespace {

// A 720 x 576 clip in the 362 x 227 source pane, in crop mode.
class CropTest : public EditorTest {
 protected:
  // A fatal failure inside add() or open() only returns from that helper, so the wrapper is needed
  // to stop SetUp as well. Crop mode starts on the button press, without a release.
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(add("pal720.mp4"));
    ASSERT_NO_FATAL_FAILURE(open());
    QTest::mousePress(m_form->Crop_button, Qt::LeftButton);
    ASSERT_TRUE(m_form->cropMode());
  }
  TDVDItem& item() { return *m_items.at(0); }
  // The fields go left, top, right, bottom, width, height. NEdit2 is the right edge and NEdit3 the
  // top, so the edits do not appear in the order of their numbers.
  CropFields shownFields() const {
    return CropFields{m_form->NEdit1->value(), m_form->NEdit3->value(), m_form->NEdit2->value(),
                      m_form->NEdit4->value(), m_form->nedit_x->value(), m_form->nedit_y->value()};
  }
};

TEST_F(CropTest, TheWholePictureIsNoCropAndTypedEdgesKeepTheMinimumSize) {
  EXPECT_FALSE(m_form->EFFECT_PAGE->isVisible());
  EXPECT_TRUE(m_form->cropBand->isVisible());
  // The height fills the pane's 227 pixels, and the width is 227 x 720 / 576, about 284. Centred
  // in 362 that leaves 39 on the left, and 39 + 284 = 323.
  EXPECT_EQ(m_form->Image32->pictureRect(), (PictureRect{39, 0, 323, 227}));
  EXPECT_EQ(shownFields(), (CropFields{0, 0, 720, 576, 720, 576}));
  EXPECT_FALSE(item().CropEnabled);
  EXPECT_EQ(m_form->NEdit1->maximum(), 720);
  EXPECT_EQ(m_form->NEdit4->maximum(), 576);

  // A left edge of 700 leaves exactly the minimum width of 20 and is accepted as typed.
  m_form->NEdit1->setValue(700);
  EXPECT_EQ(m_form->NEdit1->value(), 700);
  m_form->NEdit1->setValue(715);  // within 10 of Right: back to Right - 20
  EXPECT_EQ(m_form->NEdit1->value(), 700);
  EXPECT_EQ(m_form->nedit_x->value(), 20);
  EXPECT_TRUE(item().CropEnabled);
  EXPECT_EQ(item().CropLeft, 700);
  EXPECT_EQ(item().CropRight, 720);
  // The edited pane shows the cropped picture.
  EXPECT_EQ(m_form->editedFrame().width(), 20);
  EXPECT_EQ(m_form->editedFrame().height(), 576);

  m_form->bsSkinButton6->click();  // Restore
  EXPECT_EQ(shownFields(), (CropFields{0, 0, 720, 576, 720, 576}));
  EXPECT_FALSE(item().CropEnabled);
  EXPECT_EQ(m_form->editedFrame().width(), 720);
}

TEST_F(CropTest, DraggedBandStoresItsPlaceStaysInsideThePictureAndComesBackWithTheItem) {
  // Halving both sides gives the band room to move, which a band over the whole picture would not
  // have.
  m_form->NEdit2->setValue(360);
  m_form->NEdit4->setValue(288);
  ASSERT_TRUE(item().CropEnabled);
  const BandRect before = m_form->cropBand->band();
  // Moving the band without changing its size stores the new place.
  const QPoint inside(int(before.left + before.right) / 2, int(before.top + before.bottom) / 2);
  editortest::drag(m_form->cropBand, inside, 40, 20);
  const BandRect moved = m_form->cropBand->band();
  EXPECT_DOUBLE_EQ(moved.left, before.left + 40);
  EXPECT_DOUBLE_EQ(moved.right - moved.left, before.right - before.left);
  // Forty pane pixels are about 101 picture pixels (40 x 720 / 284). Only the direction is tested
  // here, but the width must stay exactly 360 in spite of rounding.
  EXPECT_GT(item().CropLeft, 0);
  EXPECT_EQ(item().CropRight - item().CropLeft, 360);
  EXPECT_EQ(item().CropViewLeft, int(moved.left));
  EXPECT_EQ(m_form->editedFrame().width(), 360);

  // Dragged far beyond the picture it stops at the picture's edge.
  const QPoint grip(int(moved.left + moved.right) / 2, int(moved.top + moved.bottom) / 2);
  editortest::drag(m_form->cropBand, grip, 400, 400);
  // The band is stopped by shifting it, not by shrinking it: its right edge rests at 323, which is
  // picture column 720, and the crop is still 360 wide.
  const BandRect kept = m_form->cropBand->band();
  EXPECT_DOUBLE_EQ(kept.right, 323);
  EXPECT_DOUBLE_EQ(kept.bottom, 227);
  EXPECT_EQ(item().CropRight, 720);
  EXPECT_EQ(item().CropBottom, 576);
  EXPECT_EQ(item().CropRight - item().CropLeft, 360);

  // The item shown again gets its band back.
  m_form->close();
  ASSERT_NO_FATAL_FAILURE(open());
  QTest::mousePress(m_form->Crop_button, Qt::LeftButton);
  // CropViewLeft and CropViewBottom are whole pane pixels, so the returned band can be compared
  // with them exactly.
  EXPECT_EQ(m_form->cropBand->band().left, item().CropViewLeft);
  EXPECT_EQ(m_form->cropBand->band().bottom, item().CropViewBottom);
  EXPECT_EQ(item().CropRight, 720);

  // Effects mode hides the band and lets the mouse through it.
  QTest::mousePress(m_form->Effect_button, Qt::LeftButton);
  EXPECT_FALSE(m_form->cropBand->isVisible());
  EXPECT_TRUE(m_form->EFFECT_PAGE->isVisible());
}

}  // namespace
