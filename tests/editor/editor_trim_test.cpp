#include "EditorFixture.h"

#include "clipedit/TimeLine.h"
#include "common/TimeText.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

using namespace ferrowind;
using editortest::EditorTest;

namespace {

// A 100-second clip edited as a source of L = 70,300,000 microseconds, so
// that one pixel of the time line stands for 0.1 s.
class TrimTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(add("clip100s.mp4"));
    m_items.at(0)->DurationMicros = 70300000;
    m_items.at(0)->TrimEnd = 70300000;
    ASSERT_NO_FATAL_FAILURE(open());
  }
  TDVDItem& item() { return *m_items.at(0); }
  static QColor textColour(QLineEdit* edit) { return edit->palette().color(QPalette::Text); }
  static QColor normalColour(QLineEdit* edit) { return QApplication::palette(edit).color(QPalette::Text); }
};

TEST_F(TrimTest, DraggedMarkersGiveTheirTimesAndShowTheFrameThere) {
  EXPECT_EQ(m_form->trim().VelButton_start->x(), 11);
  EXPECT_EQ(m_form->trim().VelButoon_end->x(), 725);
  editortest::drag(m_form->trim().VelButton_start, QPoint(5, 8), 100);
  EXPECT_EQ(m_form->trim().VelButton_start->x(), 111);
  EXPECT_EQ(item().TrimStart, 10000000);
  EXPECT_EQ(m_form->trim().Edit1->text(), "00:00:10");
  EXPECT_EQ(m_form->trim().Label3->text(), "00:01:00");
  EXPECT_EQ(m_form->trim().Label4->text(), QStringLiteral("Cut time\uFF1A"));
  // The release seeks and shows the frame at the start.
  EXPECT_EQ(m_form->frameSource().positionMicros(), 10000000);
  EXPECT_EQ(m_form->playback().Label8->text(), "00:00:10");
  EXPECT_EQ(m_form->trim().Image_clip->x(), 121);

  // The end marker starts right of its limit; dragged left by 14 it stands at 711.
  editortest::drag(m_form->trim().VelButoon_end, QPoint(5, 8), -14);
  EXPECT_EQ(m_form->trim().VelButoon_end->x(), 711);
  EXPECT_EQ(item().TrimEnd, 70000000);
  EXPECT_EQ(m_form->trim().Edit2->text(), "00:01:10");
  EXPECT_EQ(m_form->frameSource().positionMicros(), 70000000);

  // The start marker stops 11 pixels before the end marker.
  editortest::drag(m_form->trim().VelButton_start, QPoint(5, 8), 650);
  EXPECT_EQ(m_form->trim().VelButton_start->x(), 700);
  // Dragged back to the origin, the start shows the frame at 0.2 s and stays 0.
  editortest::drag(m_form->trim().VelButton_start, QPoint(5, 8), -689);
  EXPECT_EQ(m_form->trim().VelButton_start->x(), 11);
  EXPECT_EQ(item().TrimStart, 0);
  EXPECT_EQ(m_form->frameSource().positionMicros(), 200000);
}

TEST_F(TrimTest, TypedTimesMoveTheMarkersOrTurnRed) {
  struct Typed {
    bool start;
    const char* text;
    bool accepted;
    int markerLeft;  // when accepted
    int64_t micros;
  };
  const Typed cases[] = {
      {true, "00:00:10", true, 111, 10000000},
      {true, "1:2:3", false, 0, 0},
      {true, "12:34.56", false, 0, 0},
      {true, "00:01:30.5", false, 0, 0},      // not before the end
      {false, "00:01:00", true, 622, 60000000},
      {false, "00:01:10", true, 722, 70000000},
      {false, "00:01:10.3", true, 725, 70300000},  // equal to L
      {false, "00:01:11.3", false, 0, 0},     // L + 1 s
      {true, "00:00:30.5", true, 316, 30500000},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.text);
    QLineEdit* edit = c.start ? m_form->trim().Edit1 : m_form->trim().Edit2;
    const int64_t before = c.start ? item().TrimStart : item().TrimEnd;
    edit->setText(QString::fromLatin1(c.text));
    const int64_t after = c.start ? item().TrimStart : item().TrimEnd;
    if (!c.accepted) {
      EXPECT_EQ(textColour(edit), QColor(Qt::red));
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_EQ(textColour(edit), normalColour(edit));
    EXPECT_EQ(after, c.micros);
    EXPECT_EQ((c.start ? m_form->trim().VelButton_start : m_form->trim().VelButoon_end)->x(), c.markerLeft);
    // The shown frame is the first at or after the time (5 frames a second).
    EXPECT_GE(m_form->frameSource().positionMicros(), c.micros);
    EXPECT_LT(m_form->frameSource().positionMicros(), c.micros + 200000);
  }
  EXPECT_EQ(m_form->trim().Label3->text(), formatTimeText(70300000 - 30500000));
}

TEST_F(TrimTest, PlaybackShowsFramesSetsTheSpanAtThePlayingPositionAndStopsAtTheEnd) {
  m_form->trim().Edit2->setText("00:00:06");
  ASSERT_EQ(item().TrimEnd, 6000000);
  // Playing goes on from the frame shown last: the typed start.
  m_form->trim().Edit1->setText("00:00:01");
  ASSERT_EQ(m_form->frameSource().positionMicros(), 1000000);
  QTest::mouseClick(m_form->playback().Play_Button, Qt::LeftButton);
  EXPECT_TRUE(m_form->playing());
  EXPECT_FALSE(m_form->playback().Play_Button->isVisible());
  EXPECT_TRUE(m_form->playback().pause_button->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->frameSource().positionMicros() >= 2000000; }, 10000));
  EXPECT_TRUE(m_form->trim().start_button->isEnabled());
  EXPECT_TRUE(m_form->trim().Image_play->isVisible());
  QTest::mouseClick(m_form->playback().pause_button, Qt::LeftButton);
  EXPECT_FALSE(m_form->playing());
  const int64_t position = m_form->frameSource().workingPositionMicros();
  EXPECT_EQ(m_form->playback().Label8->text(), formatTimeText(position));
  QTest::mouseClick(m_form->trim().start_button, Qt::LeftButton);
  EXPECT_EQ(item().TrimStart, position);
  EXPECT_EQ(m_form->trim().VelButton_start->x(), TimeLine(70300000).startMarkerLeft(position));
  EXPECT_FALSE(m_form->trim().end_button->isEnabled());

  QTest::mouseClick(m_form->playback().Play_Button, Qt::LeftButton);
  // Playing past the end acts as Stop: the frame at the start comes back.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->playing(); }, 15000));
  EXPECT_TRUE(m_form->playback().Play_Button->isVisible());
  EXPECT_FALSE(m_form->playback().stop_button->isEnabled());
  EXPECT_FALSE(m_form->trim().start_button->isEnabled());
  EXPECT_EQ(m_form->frameSource().positionMicros(), position);
  EXPECT_GT(m_form->ticksShown(), 0);
}

// Playback keeps time by the clock, on an edited item (trimmed, cropped, with
// an effect) as on any other, with no sound device: the shown position moves
// as fast as the wall clock, and Set Start and Set End take the picture shown.
TEST_F(EditorTest, PlaybackRunsInRealTimeAndTheSetButtonsTakeThePictureShown) {
  add("clip4s.mp4");
  ASSERT_NO_FATAL_FAILURE(open());
  m_form->trim().Edit1->setText("00:00:01");
  QTest::mousePress(m_form->Crop_button, Qt::LeftButton);
  m_form->crop().NEdit1->setValue(40);
  QTest::mousePress(m_form->Effect_button, Qt::LeftButton);
  m_form->EFFECT_PAGE->controls(0).slider->setValue(40);
  ASSERT_TRUE(m_items.at(0)->CropEnabled);
  // Edited and shown again, as after closing the editor.
  m_form->close();
  ASSERT_NO_FATAL_FAILURE(open());
  const int64_t from = m_form->frameSource().workingPositionMicros();
  ASSERT_EQ(from, 1000000);

  QElapsedTimer wall;
  QTest::mouseClick(m_form->playback().Play_Button, Qt::LeftButton);
  wall.start();
  ASSERT_TRUE(m_form->playing());
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->frameSource().workingPositionMicros() >= from + 1500000; }, 10000));
  const double played = double(m_form->frameSource().workingPositionMicros() - from);
  const double elapsed = double(wall.nsecsElapsed()) / 1000.0;
  // Never ahead of the clock (the fault it mends ran 2.5 times too fast);
  // behind it by no more than a loaded machine's late ticks.
  EXPECT_GT(played / elapsed, 0.7) << played << " us in " << elapsed << " us";
  EXPECT_LT(played / elapsed, 1.10) << played << " us in " << elapsed << " us";
  EXPECT_TRUE(m_form->trim().end_button->isEnabled());

  QTest::mouseClick(m_form->trim().end_button, Qt::LeftButton);
  const int64_t shown = m_form->frameSource().workingPositionMicros();
  EXPECT_EQ(m_items.at(0)->TrimEnd, shown);
  EXPECT_EQ(m_form->trim().Edit2->text(), formatTimeText(shown));
  // Playing on reaches the new end and stops there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->playing(); }, 5000));
  EXPECT_EQ(m_form->frameSource().workingPositionMicros(), 1000000);
}

// With the end just set, the source pane shows the end; Play then plays the
// span from its start instead of stopping at once.
TEST_F(EditorTest, PlayWithTheEndShownPlaysTheSpanFromItsStart) {
  add("clip4s.mp4");
  ASSERT_NO_FATAL_FAILURE(open());
  m_form->trim().Edit1->setText("00:00:01");
  m_form->trim().Edit2->setText("00:00:03");
  ASSERT_EQ(m_form->frameSource().workingPositionMicros(), 3000000);
  QTest::mouseClick(m_form->playback().Play_Button, Qt::LeftButton);
  EXPECT_EQ(m_form->frameSource().workingPositionMicros(), 1000000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->frameSource().workingPositionMicros() >= 1500000; }, 5000));
  EXPECT_TRUE(m_form->playing());
  EXPECT_LT(m_form->frameSource().workingPositionMicros(), 3000000);
}

}  // namespace
