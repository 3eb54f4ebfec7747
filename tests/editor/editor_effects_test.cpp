/*
 * Drives the editor through its own widgets and checks what the effect controls do to the edited
 * pane and to the items. A slider, field or flip button changes the settings, the form renders the
 * working frame with them, and chainOf makes the same picture apart from the form for comparison.
 * Effect values stay in the sliders while an item is current and go into the item when the strip
 * switches away. Items are added before open, since the strip and the first frame come from them.
 */
#include "EditorFixture.h"

#include "editor/EffectPagePanel.h"
#include "editor/ThumbnailStripView.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

using namespace ferrowind;
using editortest::EditorTest;

namespace {

// The edited pane as the one effect chain makes it from the working frame.
Frame24 chainOf(const Frame24& working, const EffectSettings& settings) {
  // The renderer works in place, so it gets a copy and the form's working frame stays as it was. A
  // new renderer shares no generator or scratch lines with the form's, so the comparison suits
  // settings without random parts, such as Brightness, Mosaic and the flips.
  Frame24 copy = working;
  EffectRenderer renderer;
  renderer.renderInPlace(settings, copy.view());
  return copy;
}

TEST_F(EditorTest, EffectPageTabsFieldsAndSlidersFollowTheTable) {
  add("clip4s.mp4");
  ASSERT_NO_FATAL_FAILURE(open());
  EffectPagePanel& page = *m_form->EFFECT_PAGE;
  ASSERT_EQ(page.count(), 12);
  EXPECT_EQ(page.tabText(8), "Old Film");
  EXPECT_EQ(page.controls(8).label->text(), QStringLiteral("Old Film\uFF1A"));
  EXPECT_EQ(page.controls(3).slider->maximum(), 30);
  EXPECT_EQ(page.controls(3).slider->objectName(), "bsSkinSlider2");
  EXPECT_EQ(page.controls(3).restore->text(), "Restore");

  // Brightness 40 writes its field and renders the chain.
  page.controls(0).slider->setValue(40);
  // The frame is read right after setValue with no event loop in between, so field and picture
  // must be updated within the call.
  EXPECT_EQ(page.controls(0).field->value(), 40);
  EffectSettings expected;
  expected.Brightness = 40;
  EXPECT_EQ(m_form->editedFrame(), chainOf(m_form->workingFrame(), expected));

  // Typing 50 into the Mosaic field moves its slider to 30 and shows 30.
  page.controls(3).field->setValue(50);
  EXPECT_EQ(page.controls(3).slider->value(), 30);
  EXPECT_EQ(page.controls(3).field->value(), 30);
  // The expected settings pile up: Brightness 40 is still on, so the picture must carry both
  // effects.
  expected.Mosaic = 30;
  EXPECT_EQ(m_form->editedFrame(), chainOf(m_form->workingFrame(), expected));

  // A flip toggle renders too; the other one goes up.
  m_form->SpeedButton2->click();
  expected.FlipHorizontal = true;
  EXPECT_EQ(m_form->editedFrame(), chainOf(m_form->workingFrame(), expected));
  m_form->SpeedButton1->click();
  EXPECT_FALSE(m_form->flipHorizontal());
  EXPECT_TRUE(m_form->flipVertical());
  // A second click on the pressed toggle lets it up, so having neither flip is a valid state.
  m_form->SpeedButton1->click();
  EXPECT_FALSE(m_form->flipVertical());
}

TEST_F(EditorTest, OldFilmRestoreFromAValueRebuildsOneLineAndFromZeroDoesNothing) {
  add("clip4s.mp4");
  ASSERT_NO_FATAL_FAILURE(open());
  EffectPagePanel& page = *m_form->EFFECT_PAGE;
  EXPECT_TRUE(page.controls(8).field->isReadOnly());
  page.controls(8).slider->setValue(30);
  EXPECT_EQ(m_form->renderer().scratchLines().size(), 7u);
  EXPECT_EQ(page.controls(8).field->value(), 30);
  // Kept as a copy, because the restore below renders the edited frame anew.
  const Frame24 film = m_form->editedFrame();
  EXPECT_NE(film, m_form->workingFrame());
  // Old Film 11 and more is grey: equal channels everywhere.
  const uint8_t* p = film.pixel(film.width() / 2, film.height() / 2);
  EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);

  page.controls(8).restore->click();
  EXPECT_EQ(page.controls(8).slider->value(), 0);
  // Asserted, since the line is indexed below. Value 0 still leaves one line in the list, yet the
  // picture equals the working frame, so that line is not drawn.
  ASSERT_EQ(m_form->renderer().scratchLines().size(), 1u);
  EXPECT_EQ(m_form->editedFrame(), m_form->workingFrame());
  const double lineX = m_form->renderer().scratchLines()[0].X;
  page.controls(8).restore->click();  // from 0: no rebuild
  EXPECT_EQ(m_form->renderer().scratchLines()[0].X, lineX);
}

TEST_F(EditorTest, TheStripSwitchesItemsKeepingEachItemsValues) {
  add("clip4s.mp4");
  add("pal720.mp4");
  add("silent2s.mp4");
  ASSERT_NO_FATAL_FAILURE(open());
  QWidget* box = m_form->bsSkinScrollBox2->paintBox();
  // Each item takes 74 pixels, with 10 over: 232 for three. A press at x = 75 therefore falls on
  // row 1, x = 10 on row 0, and x = 230 past the slot of row 2.
  EXPECT_EQ(box->width(), 74 * 3 + 10);
  QList<int> switched;
  QObject::connect(m_form.get(), &TForm_EDIT::currentRowSwitched, [&](int row) { switched << row; });
  m_form->EFFECT_PAGE->controls(0).slider->setValue(40);

  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(75, 20));
  EXPECT_EQ(m_items.currentRow(), 1);
  EXPECT_EQ(switched, QList<int>{1});
  EXPECT_EQ(m_items.at(0)->Effects.Brightness, 40);  // stored on leaving
  EXPECT_EQ(m_form->EFFECT_PAGE->controls(0).slider->value(), 0);
  EXPECT_EQ(m_form->workingFrame().width(), 720);
  EXPECT_EQ(m_form->playback().Label7->text(), "00:00:02");
  m_form->EFFECT_PAGE->controls(1).slider->setValue(20);

  // A right press does nothing; a press beyond the last slot picks the last item.
  QTest::mouseClick(box, Qt::RightButton, {}, QPoint(10, 20));
  EXPECT_EQ(m_items.currentRow(), 1);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 2, 20));
  EXPECT_EQ(m_items.currentRow(), 2);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 20));
  EXPECT_EQ(m_items.currentRow(), 0);
  EXPECT_EQ(m_form->EFFECT_PAGE->controls(0).slider->value(), 40);
  EXPECT_EQ(m_form->EFFECT_PAGE->controls(1).slider->value(), 0);
  // Row 1's Contrast was stored when the strip left it for row 2. Its Brightness of 0 shows that
  // row 0's 40 did not leak into it.
  EXPECT_EQ(m_items.at(1)->Effects.Contrast, 20);
  EXPECT_EQ(m_items.at(1)->Effects.Brightness, 0);
  EXPECT_EQ(m_form->workingFrame().width(), 320);
}

TEST_F(EditorTest, AShortItemInTheStripLeavesThePreviousRowCurrent) {
  add("clip4s.mp4");
  add("clip4s.mp4");
  // The file is the same 4 s clip; the item's length of 0.3 s alone brings the refusal.
  m_items.at(1)->DurationMicros = 300000;
  ASSERT_NO_FATAL_FAILURE(open());
  testapp::BoxAnswerer answerer;
  QTest::mouseClick(m_form->bsSkinScrollBox2->paintBox(), Qt::LeftButton, {}, QPoint(80, 20));
  // The box has come and been answered by the time the click returns, so the answerer must exist
  // before the click.
  ASSERT_EQ(answerer.boxes.size(), 1);
  EXPECT_EQ(answerer.boxes[0].text, TForm_EDIT::kTooShortText);
  EXPECT_EQ(m_items.currentRow(), 0);
}

// With FERROWIND_SCREENSHOT_DIR set, the editor is saved in effects mode and
// in crop mode.
TEST_F(EditorTest, Screenshot) {
  const QString folder = qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "FERROWIND_SCREENSHOT_DIR not set";
  add("clip4s.mp4");
  add("pal720.mp4");
  ASSERT_NO_FATAL_FAILURE(open());
  m_form->EFFECT_PAGE->controls(0).slider->setValue(40);
  m_form->trim().Edit1->setText("00:00:01");
  QDir().mkpath(folder);
  m_form->grab().save(folder + "/editor-effects.png");
  // A press without a release is enough to enter crop mode.
  QTest::mousePress(m_form->Crop_button, Qt::LeftButton);
  m_form->crop().NEdit1->setValue(40);
  m_form->crop().NEdit3->setValue(30);
  m_form->grab().save(folder + "/editor-crop.png");
}

}  // namespace
