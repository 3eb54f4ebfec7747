/*
 * Checks what the editor shows when it opens, refuses an item, closes, opens again and resets.
 * Opening loads the current row's item into the working frame, the trim controls and the effect
 * sliders; closing writes the sliders back to the item. The item is thus the state that outlasts a
 * closed form, and the tests tell it apart from values merely left in the widgets.
 */
#include "EditorFixture.h"

#include "editor/EffectPagePanel.h"
#include "editor/PicturePane.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

using namespace ferrowind;
using editortest::EditorTest;

namespace {

TEST_F(EditorTest, OpeningShowsTheFrameAtAFifthOfASecondAndKeepsTheStartAtZero) {
  add("clip4s.mp4");
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(m_form->size(), QSize(750, 608));
  EXPECT_TRUE(m_form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(m_form->isModal());
  EXPECT_EQ(m_items.at(0)->TrimStart, 0);
  // 200000 us is the fifth of a second. It is where the picture is taken, not where the trim
  // starts, so TrimStart above must still be 0.
  EXPECT_EQ(m_form->frameSource().positionMicros(), 200000);
  EXPECT_EQ(m_form->workingFrame().width(), 320);
  EXPECT_EQ(m_form->workingFrame().height(), 240);
  EXPECT_TRUE(m_form->Image32->hasPicture());
  EXPECT_TRUE(m_form->Image->hasPicture());
  EXPECT_EQ(m_form->playback().Label7->text(), "00:00:04");
  EXPECT_EQ(m_form->trim().Edit1->text(), "00:00:00");
  EXPECT_EQ(m_form->trim().Edit2->text(), "00:00:04");
  // The kept span, end minus start: 4 s - 0 s.
  EXPECT_EQ(m_form->trim().Label3->text(), "00:00:04");
  // The set buttons take the playing position, so they are off until playback runs.
  EXPECT_FALSE(m_form->trim().start_button->isEnabled());
  EXPECT_FALSE(m_form->trim().end_button->isEnabled());
  EXPECT_FALSE(m_form->playback().stop_button->isEnabled());
  EXPECT_TRUE(m_form->EFFECT_PAGE->isVisible());
  EXPECT_EQ(m_form->EFFECT_PAGE->pos(), QPoint(111, 465));
  EXPECT_FALSE(m_form->cropMode());
  // The pane draws the picture scaled to fit and centred.
  EXPECT_EQ(m_form->Image32->pictureRect(), (PictureRect{29, 0, 332, 227}));
}

TEST_F(EditorTest, ShortAndUnreadableSourcesAreRefusedWithTheirMessages) {
  // The length is written into the item by hand and need not match the clip.
  struct Case {
    const char* clip;
    int64_t lengthMicros;
    QString message;
  };
  // One reason to refuse per case: a readable clip with a length of 0.4 s, then an unreadable file
  // with an ordinary length of 4 s.
  const Case cases[] = {
      {"clip4s.mp4", 400000, TForm_EDIT::kTooShortText},
      {"garbage.mp4", 4000000, TForm_EDIT::kLoadFailedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // Leaves one item per case, so row 0 is the one being opened.
    m_items.clear();
    TDVDItem& item = m_items.addNew();
    item.SourcePath = playermedia::clip(QString::fromLatin1(c.clip));
    item.DurationMicros = c.lengthMicros;
    item.TrimEnd = c.lengthMicros;
    m_items.setCurrentRow(0);
    testapp::BoxAnswerer answerer;
    ASSERT_NO_FATAL_FAILURE(openExpectingBox(answerer));
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].text, c.message);
    EXPECT_TRUE(m_form->workingFrame().isEmpty());
    // Every control works again after the busy state.
    EXPECT_TRUE(m_form->VelButton1->isEnabled());
    // The same form serves the next case, so it is closed before that opens it again.
    m_form->close();
  }
}

TEST_F(EditorTest, ClosingStoresTheSlidersAndReopeningShowsThemWithoutReloadingOnReactivation) {
  add("clip4s.mp4");
  ASSERT_NO_FATAL_FAILURE(open());
  m_form->EFFECT_PAGE->controls(0).slider->setValue(40);
  m_form->EFFECT_PAGE->controls(1).slider->setValue(-20);
  EXPECT_EQ(m_items.at(0)->Effects.Brightness, 0);  // stored on leaving
  // A window event that activates again (as after a message box) reloads
  // nothing: the wait ends once everything queued after it has run.
  QApplication::postEvent(m_form.get(), new QEvent(QEvent::WindowActivate));
  ASSERT_TRUE(editortest::queueDrained(m_form.get()));
  // The item still holds 0 here, so a reload would have put the slider back to 0.
  EXPECT_EQ(m_form->EFFECT_PAGE->controls(0).slider->value(), 40);

  m_form->VelButton1->click();
  // The form may hide some time after the click, so the stored values are read once it is gone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->isVisible(); }, 5000));
  EXPECT_EQ(m_items.at(0)->Effects.Brightness, 40);
  EXPECT_EQ(m_items.at(0)->Effects.Contrast, -20);
  EXPECT_TRUE(m_items.at(0)->HasEffects);

  // Moved while the form is closed, so that the 40 below can come from the item alone and not from
  // a slider nobody touched.
  m_form->EFFECT_PAGE->controls(0).slider->setValue(0);
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(m_form->EFFECT_PAGE->controls(0).slider->value(), 40);
  EXPECT_EQ(m_form->EFFECT_PAGE->controls(0).field->value(), 40);
  EXPECT_EQ(m_form->EFFECT_PAGE->controls(1).slider->value(), -20);
}

TEST_F(EditorTest, ResetKeepsTheWholeSourceAgainWithoutEffects) {
  add("clip4s.mp4");
  // Start, end and one effect all differ from their defaults, so that reset has something to undo
  // in each.
  m_items.at(0)->TrimStart = 1000000;
  m_items.at(0)->TrimEnd = 2000000;
  m_items.at(0)->Effects.Noise = 30;
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(m_form->trim().Edit1->text(), "00:00:01");
  EXPECT_EQ(m_form->EFFECT_PAGE->controls(7).slider->value(), 30);
  m_form->VelButton3->click();
  EXPECT_EQ(m_items.at(0)->TrimStart, 0);
  EXPECT_EQ(m_items.at(0)->TrimEnd, m_items.at(0)->DurationMicros);
  EXPECT_TRUE(m_items.at(0)->Effects.valuesAllZero());
  EXPECT_EQ(m_form->EFFECT_PAGE->controls(7).slider->value(), 0);
  EXPECT_EQ(m_form->trim().Edit1->text(), "00:00:00");
  EXPECT_EQ(m_form->trim().Edit2->text(), "00:00:04");
  // x = 11 is the marker's place for time 0, and the play bar shrinks to nothing with it.
  EXPECT_EQ(m_form->trim().VelButton_start->x(), 11);
  EXPECT_EQ(m_form->trim().Image_play->width(), 0);
  EXPECT_EQ(m_form->frameSource().positionMicros(), 200000);
  // Without effects the edited pane shows the working frame itself.
  EXPECT_EQ(m_form->editedFrame(), m_form->workingFrame());
}

}  // namespace
