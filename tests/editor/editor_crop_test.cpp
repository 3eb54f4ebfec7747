/*
 * Checks that the crop fields, the band over the source pane, the crop stored in the item and the
 * edited picture agree after a field is typed or the band is dragged. Each fixture adds one clip
 * to the base editor test, opens the editor and then presses the crop button. The fields hold
 * picture pixels while the band lies in pane pixels, so many expected numbers are one turned into
 * the other. Closing and reopening the editor checks that the crop comes back from the item.
 */
#include "EditorFixture.h"

#include "editor/CropBandLayer.h"
#include "editor/PicturePane.h"

#include <QSpinBox>
#include <QTemporaryDir>

#include <array>

using namespace ferrowind;
using editortest::EditorTest;

namespace {

// A 720 x 576 clip in the 362 x 227 source pane, in crop mode.
class CropTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // An ASSERT inside add or open only leaves that helper, so the wrapper is what stops the setup
    // when the clip cannot be added or shown.
    ASSERT_NO_FATAL_FAILURE(add("pal720.mp4"));
    ASSERT_NO_FATAL_FAILURE(open());
    QTest::mousePress(m_form->Crop_button, Qt::LeftButton);
    ASSERT_TRUE(m_form->cropMode());
  }
  TDVDItem& item() { return *m_items.at(0); }
  CropFields shownFields() const {
    // The fields are read as left, top, right, bottom, width, height. NEdit3 comes before NEdit2
    // because 3 is the top edge and 2 the right one.
    return CropFields{m_form->crop().NEdit1->value(), m_form->crop().NEdit3->value(), m_form->crop().NEdit2->value(),
                      m_form->crop().NEdit4->value(), m_form->crop().nedit_x->value(), m_form->crop().nedit_y->value()};
  }
};

TEST_F(CropTest, TheWholePictureIsNoCropAndTypedEdgesKeepTheMinimumSize) {
  EXPECT_FALSE(m_form->EFFECT_PAGE->isVisible());
  EXPECT_TRUE(m_form->crop().cropBand->isVisible());
  // The height limits the fit: 720 x 227 / 576 is about 284 pane pixels, and the 78 left over give
  // a margin of 39 on each side.
  EXPECT_EQ(m_form->Image32->pictureRect(), (PictureRect{39, 0, 323, 227}));
  EXPECT_EQ(shownFields(), (CropFields{0, 0, 720, 576, 720, 576}));
  EXPECT_FALSE(item().CropEnabled);
  EXPECT_EQ(m_form->crop().NEdit1->maximum(), 720);
  EXPECT_EQ(m_form->crop().NEdit4->maximum(), 576);

  m_form->crop().NEdit1->setValue(700);
  // Exactly 20 pixels remain to the right edge at 720, the smallest width allowed, so 700 is taken
  // as typed.
  EXPECT_EQ(m_form->crop().NEdit1->value(), 700);
  m_form->crop().NEdit1->setValue(715);  // within 10 of Right: back to Right - 20
  EXPECT_EQ(m_form->crop().NEdit1->value(), 700);
  EXPECT_EQ(m_form->crop().nedit_x->value(), 20);
  EXPECT_TRUE(item().CropEnabled);
  EXPECT_EQ(item().CropLeft, 700);
  EXPECT_EQ(item().CropRight, 720);
  // The edited pane shows the cropped picture.
  EXPECT_EQ(m_form->editedFrame().width(), 20);
  EXPECT_EQ(m_form->editedFrame().height(), 576);

  m_form->crop().bsSkinButton6->click();  // Restore
  EXPECT_EQ(shownFields(), (CropFields{0, 0, 720, 576, 720, 576}));
  // A crop of the whole picture counts as none, so restoring the fields also switches the crop off
  // in the item.
  EXPECT_FALSE(item().CropEnabled);
  EXPECT_EQ(m_form->editedFrame().width(), 720);
}

TEST_F(CropTest, DraggedBandStoresItsPlaceStaysInsideThePictureAndComesBackWithTheItem) {
  m_form->crop().NEdit2->setValue(360);
  m_form->crop().NEdit4->setValue(288);
  ASSERT_TRUE(item().CropEnabled);
  // A copy of the band in pane pixels, taken before the drag so that the shift can be measured.
  const BandRect before = m_form->crop().cropBand->band();
  // Moving the band without changing its size stores the new place.
  const QPoint inside(int(before.left + before.right) / 2, int(before.top + before.bottom) / 2);
  // Grabbed in the middle, so the band moves and its edges are not pulled.
  editortest::drag(m_form->crop().cropBand, inside, 40, 20);
  const BandRect moved = m_form->crop().cropBand->band();
  EXPECT_DOUBLE_EQ(moved.left, before.left + 40);
  EXPECT_DOUBLE_EQ(moved.right - moved.left, before.right - before.left);
  // 40 pane pixels are about 101 picture pixels here (40 x 720 / 284), so the left edge has left
  // zero.
  EXPECT_GT(item().CropLeft, 0);
  // The width must stay exactly 360; rounding both edges on their own could make it a pixel more
  // or less.
  EXPECT_EQ(item().CropRight - item().CropLeft, 360);
  // The place in the pane is stored too, cut to whole pixels, besides the crop in picture pixels.
  EXPECT_EQ(item().CropViewLeft, int(moved.left));
  EXPECT_EQ(m_form->editedFrame().width(), 360);

  // Dragged far beyond the picture it stops at the picture's edge.
  const QPoint grip(int(moved.left + moved.right) / 2, int(moved.top + moved.bottom) / 2);
  editortest::drag(m_form->crop().cropBand, grip, 400, 400);
  const BandRect kept = m_form->crop().cropBand->band();
  // 323 and 227 are the right and bottom of the picture in the pane. The band stops there as a
  // whole instead of being squeezed, so the width is still 360 below.
  EXPECT_DOUBLE_EQ(kept.right, 323);
  EXPECT_DOUBLE_EQ(kept.bottom, 227);
  EXPECT_EQ(item().CropRight, 720);
  EXPECT_EQ(item().CropBottom, 576);
  EXPECT_EQ(item().CropRight - item().CropLeft, 360);

  // The item shown again gets its band back.
  m_form->close();
  ASSERT_NO_FATAL_FAILURE(open());
  QTest::mousePress(m_form->Crop_button, Qt::LeftButton);
  // Half a pane pixel of play, since the stored place is in whole pixels while the band has
  // fractions.
  EXPECT_NEAR(m_form->crop().cropBand->band().left, item().CropViewLeft, 0.5);
  EXPECT_NEAR(m_form->crop().cropBand->band().bottom, item().CropViewBottom, 0.5);
  EXPECT_EQ(shownFields(), (CropFields{item().CropLeft, item().CropTop, 720, 576, 360,
                                       item().CropBottom - item().CropTop}));
  EXPECT_EQ(item().CropRight, 720);

  // Effects mode hides the band and lets the mouse through it.
  QTest::mousePress(m_form->Effect_button, Qt::LeftButton);
  EXPECT_FALSE(m_form->crop().cropBand->isVisible());
  EXPECT_TRUE(m_form->EFFECT_PAGE->isVisible());
}

}  // namespace

namespace {

// A 1280 x 720 clip, its crop fields typed with the keyboard.
class TypedCropTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    const QString clip = m_dir.filePath("wide.mp4");
    // The clip is made for the test in its own folder, so it is added by its path and not through
    // add, which takes the name of a shared clip.
    ASSERT_TRUE(testmedia::makeClip(clip, 1, 1280, 720, 25, false));
    ASSERT_TRUE(editortest::addFileItem(m_items, clip));
    ASSERT_NO_FATAL_FAILURE(open());
    QTest::mousePress(m_form->Crop_button, Qt::LeftButton);
  }
  // Selects the field's text, types `text` and enters it.
  static void type(QSpinBox* field, const QString& text) {
    field->setFocus();
    // Selects the old number so that the typed digits replace it and are not added to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    // Return enters the number. Until then the field passes through parts of it, such as 1 and 16
    // on the way to 160.
    QTest::keyClick(field, Qt::Key_Return);
  }
  CropFields shownFields() const {
    return CropFields{m_form->crop().NEdit1->value(), m_form->crop().NEdit3->value(), m_form->crop().NEdit2->value(),
                      m_form->crop().NEdit4->value(), m_form->crop().nedit_x->value(), m_form->crop().nedit_y->value()};
  }
  TDVDItem& item() { return *m_items.at(0); }
  // Outlives the editor: TearDown closes the form before this folder and the clip in it are
  // removed.
  QTemporaryDir m_dir;
};

TEST_F(TypedCropTest, TypedNumbersStayWhatWasTypedAndTheBandFollows) {
  ASSERT_EQ(shownFields(), (CropFields{0, 0, 1280, 720, 1280, 720}));
  type(m_form->crop().NEdit1, "160");
  // Typing the left edge leaves the right one in place, so the width drops to 1280 - 160 = 1120.
  EXPECT_EQ(shownFields(), (CropFields{160, 0, 1280, 720, 1120, 720}));
  type(m_form->crop().NEdit3, "90");
  type(m_form->crop().NEdit2, "1120");
  type(m_form->crop().NEdit4, "630");
  EXPECT_EQ(shownFields(), (CropFields{160, 90, 1120, 630, 960, 540}));
  EXPECT_TRUE(item().CropEnabled);
  EXPECT_EQ((std::array{item().CropLeft, item().CropTop, item().CropRight, item().CropBottom}),
            (std::array{160, 90, 1120, 630}));
  EXPECT_EQ(m_form->editedFrame().width(), 960);
  EXPECT_EQ(m_form->editedFrame().height(), 540);
  // The band lies where the numbers stand in the pane.
  const PictureRect picture = m_form->Image32->pictureRect();
  // Picture pixels for one pane pixel. With the picture 362 wide in the pane this is about 3.54,
  // so left 160 lies about 45.25 pane pixels in; a band set to whole pixels would miss the narrow
  // limit below.
  const double scale = 1280.0 / picture.width();
  EXPECT_NEAR(m_form->crop().cropBand->band().left, picture.left + 160 / scale, 0.01);
  EXPECT_NEAR(m_form->crop().cropBand->band().right, picture.left + 1120 / scale, 0.01);

  // A typed width moves the right edge.
  type(m_form->crop().nedit_x, "640");
  // The left edge holds, so right becomes 160 + 640 = 800, and the height does not change.
  EXPECT_EQ(shownFields(), (CropFields{160, 90, 800, 630, 640, 540}));
  EXPECT_EQ(item().CropRight, 800);

  // Shown again, the item's numbers come back as they were.
  m_form->close();
  ASSERT_NO_FATAL_FAILURE(open());
  QTest::mousePress(m_form->Crop_button, Qt::LeftButton);
  // The numbers must match exactly. Working them out from a band in whole pane pixels could be
  // several picture pixels off.
  EXPECT_EQ(shownFields(), (CropFields{160, 90, 800, 630, 640, 540}));

  // The arrows step one pixel at a time.
  m_form->crop().bsSkinButton6->click();
  ASSERT_EQ(shownFields(), (CropFields{0, 0, 1280, 720, 1280, 720}));
  // One picture pixel is less than a third of a pane pixel here, so the steps would be lost if the
  // number were read back from a band in whole pixels.
  for (int i = 0; i < 5; ++i) QTest::keyClick(m_form->crop().NEdit1, Qt::Key_Up);
  EXPECT_EQ(shownFields(), (CropFields{5, 0, 1280, 720, 1275, 720}));
  // The steps reach the item as well as the field.
  EXPECT_EQ(item().CropLeft, 5);
}

}  // namespace
