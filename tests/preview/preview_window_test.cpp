// The preview on a real window with a real libmpv drawing through OpenGL
// (under Xvfb) and the null audio output: buttons, states, the two bars and
// the DVD title opening rules.
#include "PreviewFixture.h"

#include <QApplication>
#include <QDir>

using namespace previewtest;

namespace {

// Counts the times a widget was shown.
class ShowCounter : public QObject {
 public:
  // The filter sees events from this point on, so shows that happened before the counter was built
  // are not counted.
  explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
  int shows = 0;

 protected:
  // Returning false passes the event on, so the watched widget behaves as it would without the
  // counter.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    return false;
  }
};

// Presses the position bar's handle, moves it to `value` and, unless told
// not to, releases it there.
void dragPositionBar(SkinTrackBar* bar, int value, bool release = true) {
  const int y = bar->height() / 2;
  // The press lands on the handle where it stands now, so the drag starts from the bar's current
  // value and the move alone brings it to `value`.
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->handleCentreFor(bar->value()), y));
  QTest::mouseMove(bar, QPoint(bar->handleCentreFor(value), y));
  // With `release` false the left button stays down, and the caller has to send the release itself
  // once it has looked at the state in mid-drag.
  if (release) QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->handleCentreFor(value), y));
}

}  // namespace

// No source has been chosen here, so Play, Stop, the snapshot button and the position bar are
// disabled, while the volume bar already holds a value.
TEST_F(PreviewTest, ControlsStartAsDesigned) {
  PreviewPanel& p = *m_panel;
  EXPECT_EQ(p.Display->geometry(), QRect(12, 102, 290, 166));
  EXPECT_EQ(p.Display->objectName(), "Display");
  EXPECT_TRUE(p.Display->hasVideoSurface()) << "Xvfb offers OpenGL: libmpv draws into the panel";
  EXPECT_FALSE(p.Play_Button->isEnabled());
  EXPECT_TRUE(p.Play_Button->isVisible());
  EXPECT_FALSE(p.Pause_Button->isVisible());
  // Play and Pause lie on the same spot, so one of them has to be hidden whenever the other shows.
  EXPECT_EQ(p.Pause_Button->geometry(), p.Play_Button->geometry());
  EXPECT_FALSE(p.Stop_Button->isEnabled());
  EXPECT_FALSE(p.snapshots().snap_button->isEnabled());
  EXPECT_EQ(p.snapshots().snot_button->size(), QSize(13, 36));
  EXPECT_EQ(p.bsSkinTrackBar1->width(), 279);
  // The range equals the bar's width, 279, so a position is stored as 279ths of the source's
  // length. The numbers in the seek tests follow from this.
  EXPECT_EQ(p.bsSkinTrackBar1->maximum(), 279);
  EXPECT_EQ(p.bsSkinTrackBar1->value(), 0);
  EXPECT_FALSE(p.bsSkinTrackBar1->isEnabled());
  EXPECT_TRUE(p.bsSkinTrackBar1->JumpWhenClick());
  EXPECT_EQ(p.Gauge1->width(), 0);
  EXPECT_EQ(p.bsSkinTrackBar2->maximum(), 128);
  EXPECT_EQ(p.bsSkinTrackBar2->value(), 80);
  EXPECT_TRUE(p.bsSkinTrackBar2->JumpWhenClick());
  // At 80 of 128 the fill is 45 wide. A full bar gives 71, as the volume test shows.
  EXPECT_EQ(p.Gauge2->width(), 45);
  EXPECT_EQ(p.Label8->text(), "00:00:00");
  EXPECT_EQ(p.Label9->text(), "/");
  EXPECT_EQ(p.Label7->text(), "00:00:00");
  EXPECT_TRUE(p.SOUND_button->isVisible());
  EXPECT_FALSE(p.Mute_button->isVisible());
  // This timer ends the grace period after a drag, during which position reports leave the bar
  // alone. It must not run before a drag has happened.
  EXPECT_EQ(p.seek_timer.interval(), 5000);
  EXPECT_FALSE(p.seek_timer.isActive());
}

TEST_F(PreviewTest, PlayPauseResumeAndStop) {
  const QString clip = playermedia::clip("clip4s.mp4");
  chooseFile(clip, 4 * kSecond);
  EXPECT_TRUE(m_panel->Play_Button->isEnabled());
  EXPECT_EQ(m_panel->Label7->text(), "00:00:04");
  int opens = 0;
  // Counting opens tells resuming from reopening: both end with a playing picture, but resuming
  // leaves the count as it is.
  QObject::connect(&player(), &TFFPlayer::OnFileOpen, [&opens] { ++opens; });

  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  EXPECT_FALSE(m_panel->Play_Button->isVisible());
  EXPECT_TRUE(m_panel->Stop_Button->isEnabled());
  EXPECT_TRUE(m_panel->snapshots().snap_button->isEnabled());
  EXPECT_TRUE(m_panel->bsSkinTrackBar1->isEnabled());
  EXPECT_FALSE(m_wait->isVisible());
  EXPECT_EQ(player().hookBitsPerPixel(), 32);
  EXPECT_EQ(player().currentInput(), clip);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Label8->text() == "00:00:01"; }, 5000));
  // One second of four is 279 / 4 = 69.75, cut to 69. The test asks for at least that, because
  // playback goes on while it waits.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->bsSkinTrackBar1->value() >= 69; }, 5000));
  EXPECT_EQ(m_panel->Gauge1->width(), playedFillWidth(m_panel->bsSkinTrackBar1->value()));
  saveScreenshot(m_window.get(), "preview-playing.png");

  QTest::mouseClick(m_panel->Pause_Button, Qt::LeftButton);
  // The buttons are given time to swap, since the click may return before the panel has followed
  // the player's change of state.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Play_Button->isVisible(); }, 5000));
  EXPECT_FALSE(m_panel->Pause_Button->isVisible());
  EXPECT_TRUE(player().isPaused());
  EXPECT_TRUE(m_panel->Stop_Button->isEnabled()) << "pausing keeps Stop";

  clickPlay();
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Pause_Button->isVisible(); }, 5000));
  // The same button both opens and resumes. With a paused player it must take the second way,
  // which the unchanged count of opens proves.
  EXPECT_TRUE(player().isOpenAndPlaying());
  EXPECT_EQ(opens, 1) << "Play on a paused player resumes without opening again";

  QTest::mouseClick(m_panel->Stop_Button, Qt::LeftButton);
  // Both halves are needed: the player has closed, and the panel has followed by disabling Stop.
  // The checks below read the panel and would be too early after the first alone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player().isOpen() && !m_panel->Stop_Button->isEnabled(); }, 5000));
  EXPECT_TRUE(m_panel->Play_Button->isVisible());
  EXPECT_TRUE(m_panel->Play_Button->isEnabled());
  EXPECT_FALSE(m_panel->Pause_Button->isVisible());
  EXPECT_FALSE(m_panel->snapshots().snap_button->isEnabled());
  EXPECT_FALSE(m_panel->bsSkinTrackBar1->isEnabled());
  EXPECT_EQ(m_panel->bsSkinTrackBar1->value(), 0);
  EXPECT_EQ(m_panel->Gauge1->width(), 0);

  // Play after Stop opens the source again from the start.
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  // Stop closed the input, so this Play is a real second open, unlike the resume above.
  EXPECT_EQ(opens, 2);
  EXPECT_LT(player().positionMicros(), 2 * kSecond);
}

// Reaching the end does not close the source: the player stays open, paused and back at the start.
// Play then resumes the same input, so the count of opens remains 1.
TEST_F(PreviewTest, TheEndPausesAtTheStartAndPlayResumes) {
  chooseFile(playermedia::clip("silent2s.mp4"), 2 * kSecond);
  int opens = 0;
  QObject::connect(&player(), &TFFPlayer::OnFileOpen, [&opens] { ++opens; });
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  // The clip runs for 2 s, so the 8 s limit leaves time for it to play out and for the panel to
  // show Play again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Play_Button->isVisible() && player().isPaused(); }, 8000));
  // The return to the start may come after the pause, so it is waited for separately. Under 100000
  // microseconds, a tenth of a second, counts as the start.
  ASSERT_TRUE(QTest::qWaitFor([&] { return player().positionMicros() < 100000; }, 5000)) << player().positionMicros();
  EXPECT_TRUE(player().isOpen());
  EXPECT_TRUE(m_panel->Play_Button->isEnabled());
  EXPECT_FALSE(m_panel->Pause_Button->isVisible());
  EXPECT_TRUE(m_panel->Stop_Button->isEnabled());

  clickPlay();
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Pause_Button->isVisible(); }, 5000));
  // A position past half a second shows that playback really moves on, not just that the buttons
  // were swapped.
  ASSERT_TRUE(QTest::qWaitFor([&] { return player().positionMicros() > 500000; }, 5000));
  EXPECT_EQ(opens, 1);
}

TEST_F(PreviewTest, SourcesUnderOneSecondOnlyFlickerThePlayButton) {
  // The length given here, 400000 microseconds or 0.4 s, is what decides. The same clip plays in
  // other tests, where it is chosen with 4 s.
  chooseFile(playermedia::clip("clip4s.mp4"), 400000);
  // The counter has to be in place before the click, because Pause is shown and hidden again
  // before `clickPlay` returns, and its final state would not reveal it.
  ShowCounter pauseShows(m_panel->Pause_Button);
  clickPlay();
  EXPECT_EQ(pauseShows.shows, 1) << "Pause shows once for the flicker";
  EXPECT_FALSE(m_panel->Pause_Button->isVisible());
  EXPECT_TRUE(m_panel->Play_Button->isVisible());
  EXPECT_FALSE(player().isOpen());
  // An empty input shows that the player was not left holding the file.
  EXPECT_EQ(player().currentInput(), QString());
}

TEST_F(PreviewTest, FileThatFailsToOpenRestoresTheControlsWithoutABox) {
  chooseFile(playermedia::clip("garbage.mp4"), 10 * kSecond);
  // The answerer is set up before the click so that a message box, if one came up, would be
  // recorded and closed instead of holding up the test.
  testapp::BoxAnswerer boxes;
  clickPlay();
  // The pause gives a late box time to appear, since the checks below are about something that
  // must not happen.
  QTest::qWait(200);
  EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.titlesAndTexts().join(", ").toStdString();
  EXPECT_FALSE(player().isOpen());
  EXPECT_TRUE(m_panel->Play_Button->isVisible());
  EXPECT_TRUE(m_panel->Play_Button->isEnabled());
  EXPECT_FALSE(m_panel->Stop_Button->isEnabled());
  EXPECT_TRUE(m_panel->bsSkinTrackBar2->isEnabled());
  EXPECT_TRUE(m_panel->snapshots().snot_button->isEnabled());
  EXPECT_FALSE(m_wait->isVisible());
  // An override cursor applies to the whole application, so one left behind by a failed open would
  // stay on every window.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PreviewTest, PositionReportsMoveTheBarByTheStoredLength) {
  chooseFile(playermedia::clip("clip100s.mp4"), 100 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  QTest::mouseClick(m_panel->Pause_Button, Qt::LeftButton);
  // The player was paused first, so the position stays at 50 s while the label and the bar are
  // read.
  player().Seek(50 * kSecond, SeekFlags::AnyFrame, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Label8->text() == "00:00:50"; }, 5000));
  // 50 s of 100 s is half of 279, or 139.5, cut to 139. The fill that belongs to that value is 133
  // wide.
  EXPECT_EQ(m_panel->bsSkinTrackBar1->value(), 139);
  EXPECT_EQ(m_panel->Gauge1->width(), 133);
}

TEST_F(PreviewTest, DragWhilePlayingPausesFollowsAndResumesWithAGracePeriod) {
  chooseFile(playermedia::clip("clip100s.mp4"), 100 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  SkinTrackBar* bar = m_panel->bsSkinTrackBar1;

  // The button stays down after this call, so the checks that follow see the panel in the middle
  // of a drag.
  dragPositionBar(bar, 140, false);
  EXPECT_TRUE(bar->leftButtonHeld());
  EXPECT_EQ(bar->value(), 140);
  EXPECT_TRUE(m_panel->seekState().SeekDragging);
  EXPECT_TRUE(m_panel->seekState().SeekGrace);
  // The drag itself pauses the player, so the panel has to remember that it was playing. Without
  // this flag the release could not tell whether to resume.
  EXPECT_TRUE(m_panel->seekState().ResumeAfterSeek);
  EXPECT_TRUE(player().isPaused()) << "the drag pauses playback";
  // The waited seek has landed on a key frame near (100 s x 140) div 279.
  EXPECT_NEAR(double(player().positionMicros()), 50.18 * kSecond, 2.1 * kSecond);

  // The button is still held, so this move continues the same drag. Value 100 stands for 100 s x
  // 100 / 279 = 35.84 s, and the 2.1 s tolerance allows for the distance to a key frame.
  QTest::mouseMove(bar, QPoint(bar->handleCentreFor(100), bar->height() / 2));
  EXPECT_EQ(bar->value(), 100);
  EXPECT_NEAR(double(player().positionMicros()), 35.84 * kSecond, 2.1 * kSecond);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->handleCentreFor(100), bar->height() / 2));
  EXPECT_FALSE(m_panel->seekState().SeekDragging);
  // The release has used up the wish to resume, so the flag is cleared, while the grace flag stays
  // set until the timer fires.
  EXPECT_FALSE(m_panel->seekState().ResumeAfterSeek);
  EXPECT_TRUE(m_panel->seekState().SeekGrace);
  EXPECT_TRUE(m_panel->seek_timer.isActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return player().isOpenAndPlaying(); }, 3000)) << "resumed after the release";
  // The release seeks to the exact position; playback goes on from there
  // while the bar stays where it was let go.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Label8->text() == "00:00:37"; }, 5000));
  // At 37 s a report would put the bar at 37 x 279 / 100 = 103. That it still reads 100 shows that
  // reports are held back during the grace period.
  EXPECT_EQ(bar->value(), 100);
  // 5 s after the release the reports move the bar again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_panel->seekState().SeekGrace; }, 7000));
  // The timer must have stopped with the grace period; the next position report is then free to
  // move the bar.
  EXPECT_FALSE(m_panel->seek_timer.isActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 100; }, 3000));
}

TEST_F(PreviewTest, DragWhilePausedStaysPausedAndReleaseAtTheEndSeeksToTheLength) {
  chooseFile(playermedia::clip("clip100s.mp4"), 100 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  QTest::mouseClick(m_panel->Pause_Button, Qt::LeftButton);
  // The drag must find a player that is already paused, or it would note that playback has to
  // resume.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Play_Button->isVisible(); }, 3000));
  int64_t furthest = 0;
  // The largest reported position is kept, so a later and lower report cannot hide that the end
  // was reached.
  QObject::connect(&player(), &TFFPlayer::OnPosition, [&furthest](qint64 p) { furthest = std::max<int64_t>(furthest, p); });

  // 279 is the bar's maximum and maps to the full length: 100 s x 279 / 279 = 100 s.
  dragPositionBar(m_panel->bsSkinTrackBar1, 279);
  EXPECT_FALSE(m_panel->seekState().ResumeAfterSeek);
  // The any-frame seek to 100 s reaches the last picture (99.8 s).
  ASSERT_TRUE(QTest::qWaitFor([&] { return furthest >= 99 * kSecond; }, 5000)) << furthest;
  // An unwanted resume could come a little after the seek, so the state is checked again after a
  // short wait.
  QTest::qWait(300);
  EXPECT_TRUE(player().isPaused()) << "a paused player stays paused";
  EXPECT_TRUE(m_panel->Play_Button->isVisible());
}

TEST_F(PreviewTest, AClickOnThePositionBarSeeksThere) {
  chooseFile(playermedia::clip("clip100s.mp4"), 100 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  QTest::mouseClick(m_panel->Pause_Button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->Play_Button->isVisible(); }, 3000));
  SkinTrackBar* bar = m_panel->bsSkinTrackBar1;
  // A press away from the handle makes the bar jump there, and the release that follows ends the
  // drag and seeks.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->handleCentreFor(209), bar->height() / 2));
  // Two steps either way are allowed. Values 207 to 211 stand for 74.2 s to 75.6 s, so each of
  // them still passes the one-second check around 75 s below.
  EXPECT_NEAR(bar->value(), 209, 2);
  EXPECT_FALSE(m_panel->seekState().SeekDragging);
  // 209 of 279 of 100 s: about 75 s, reached exactly by the release's seek.
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::llabs(player().positionMicros() - 75 * kSecond) < kSecond; }, 5000))
      << player().positionMicros();
  QTest::qWait(200);
  EXPECT_TRUE(player().isPaused()) << "a paused player stays paused";
}

// No source is chosen, so this also shows that the volume can be set while nothing is open.
TEST_F(PreviewTest, VolumeBarJumpsFillsItsGaugeAndSetsThePlayer) {
  SkinTrackBar* volume = m_panel->bsSkinTrackBar2;
  // The click is on the last pixel and the later one on the first, where the value has to reach
  // exactly 128 and 0, the ends of the range.
  QTest::mouseClick(volume, Qt::LeftButton, {}, QPoint(volume->width() - 1, volume->height() / 2));
  EXPECT_EQ(volume->value(), 128);
  EXPECT_EQ(m_panel->Gauge2->width(), 71);
  EXPECT_EQ(player().audioVolume(), 128);
  QTest::mouseClick(volume, Qt::LeftButton, {}, QPoint(0, volume->height() / 2));
  EXPECT_EQ(volume->value(), 0);
  EXPECT_EQ(m_panel->Gauge2->width(), 0);
  EXPECT_EQ(player().audioVolume(), 0);
}

// The panel keeps a mute state of its own and hands it to the player twice: at the click and again
// at Play.
TEST_F(PreviewTest, MuteDisablesTheVolumeBarAndReachesThePlayerAtPlay) {
  chooseFile(playermedia::clip("clip4s.mp4"), 4 * kSecond);
  QTest::mouseClick(m_panel->SOUND_button, Qt::LeftButton);
  EXPECT_FALSE(m_panel->SOUND_button->isVisible());
  EXPECT_TRUE(m_panel->Mute_button->isVisible());
  EXPECT_FALSE(m_panel->bsSkinTrackBar2->isEnabled());
  EXPECT_TRUE(player().mute());
  player().setMute(false);  // as if something else had changed it
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  EXPECT_TRUE(player().mute()) << "Play applies the mute state";

  // Unmuting during playback has to reach the player at once, without another Play.
  QTest::mouseClick(m_panel->Mute_button, Qt::LeftButton);
  EXPECT_TRUE(m_panel->SOUND_button->isVisible());
  EXPECT_FALSE(m_panel->Mute_button->isVisible());
  EXPECT_TRUE(m_panel->bsSkinTrackBar2->isEnabled());
  EXPECT_FALSE(player().mute());
}

TEST_F(PreviewTest, DvdTitleOpensFromTheFirstChapterThatOpens) {
  *m_dvdFiles.firstGoodChapter = 3;
  const QString clip = playermedia::clip("clip4s.mp4");
  // The title has four chapters and the reader refuses those before the third.
  chooseTitle(clip, 1, 2, 4, 4.0);
  testapp::BoxAnswerer boxes;
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  // Chapters are tried in order from 1 and the search stops at the first that opens, so chapter 4
  // is not touched.
  EXPECT_EQ(m_dvdFiles.triedChapters(), (std::vector<int>{1, 2, 3}));
  // The pending source must name chapter 3, the one that opened, and not chapter 1 where the
  // search began.
  EXPECT_EQ(m_panel->pendingSource(), dvdInputText(dvdInputOf(*m_items.current(), clip, 3)));
  EXPECT_EQ(player().startTime(), std::optional<int64_t>(0)) << "titles start at 0";
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(PreviewTest, DvdTitleWithNoChapterThatOpensSaysSo) {
  *m_dvdFiles.firstGoodChapter = 3;
  const QString clip = playermedia::clip("clip4s.mp4");
  // With two chapters both lie before the first good one and are refused. With none there is
  // nothing to try, yet the user gets the same message.
  for (int chapters : {2, 0}) {
    // The list of tried chapters grows from round to round unless cleared, and the count below is
    // for this round alone.
    m_dvdFiles.clearTried();
    chooseTitle(clip, 1, 1, chapters, 4.0);
    testapp::BoxAnswerer boxes;
    clickPlay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.isEmpty(); }, 5000));
    EXPECT_EQ(boxes.titlesAndTexts(), QStringList{"Quillbeck Ferrowind|Open DVD Error! Code=003"});
    EXPECT_EQ(int(m_dvdFiles.triedChapters().size()), chapters);
    EXPECT_FALSE(player().isOpen());
    EXPECT_TRUE(m_panel->Play_Button->isEnabled());
    EXPECT_FALSE(m_wait->isVisible());
  }
}

TEST_F(PreviewTest, StreamChoiceChangeReopensTheTitleAtTheRememberedPosition) {
  const QString clip = playermedia::clip("clip100s.mp4");
  chooseTitle(clip, 0, 1, 3, 100.0);
  // With nothing playing, `reopenPreview` reports success but leaves the reader alone, so the
  // count of opens stays 0.
  EXPECT_TRUE(m_panel->reopenPreview()) << "a stopped preview opens nothing";
  EXPECT_FALSE(player().isOpen());
  EXPECT_EQ(m_dvdFiles.opened->load(), 0);

  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  player().Seek(30 * kSecond, SeekFlags::AnyFrame, true);
  ASSERT_TRUE(m_panel->reopenPreview());
  // One open came from Play and one from the reopening, so the stream choice took effect through a
  // fresh open.
  EXPECT_EQ(m_dvdFiles.opened->load(), 2);
  EXPECT_TRUE(player().isOpen());
  // The title was at 30 s when it was reopened. A position between 30 s and 33 s shows that it
  // went on from there and not from the start.
  ASSERT_TRUE(QTest::qWaitFor([&] { return player().positionMicros() >= 30 * kSecond; }, 5000));
  EXPECT_LT(player().positionMicros(), 33 * kSecond);

  // The reader now refuses every chapter: the preview stays stopped and says so.
  *m_dvdFiles.firstGoodChapter = 99;
  // The box comes up inside `reopenPreview`, so the answerer must exist before the call.
  testapp::BoxAnswerer boxes;
  EXPECT_FALSE(m_panel->reopenPreview());
  EXPECT_EQ(boxes.titlesAndTexts(), QStringList{"Quillbeck Ferrowind|Open DVD Error! Code=003"});
  EXPECT_FALSE(player().isOpen());
}

// The window goes away while libmpv is still playing into it, first with a file and then with a
// DVD title. The test passes if nothing crashes or hangs.
TEST_F(PreviewTest, ClosingTheWindowWhilePlayingEndsCleanly) {
  chooseFile(playermedia::clip("clip4s.mp4"), 4 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  m_window->close();
  m_window.reset();
  // Running the event loop once more delivers what is still queued, so a late call into the
  // destroyed panel would show up here.
  QTest::qWait(50);

  // Again with a DVD title open.
  m_window = std::make_unique<QWidget>();
  auto* panel = new PreviewPanel(PreviewParts{*m_window, *m_wait, m_items},
                                 [](const TDVDItem& title) { return title.SourcePath; });
  // The opener has to be set before Play, because the title is read through it.
  panel->player().setInputOpener(m_dvdFiles.opener());
  m_window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  // The fixture's pointer still belongs to the first window, so it must name the new panel before
  // the fixture's helpers are used again.
  m_panel = panel;
  chooseTitle(playermedia::clip("clip4s.mp4"), 1, 1, 2, 4.0);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  // This time the window is destroyed without being closed first, so the clean end cannot depend
  // on a close event.
  m_window.reset();
  QTest::qWait(50);
}

// For a person to look at: the playing panel, saved into
// FERROWIND_SCREENSHOT_DIR; does nothing without it.
TEST_F(PreviewTest, ScreenshotOfThePlayingPanel) {
  if (qEnvironmentVariable("FERROWIND_SCREENSHOT_DIR").isEmpty()) GTEST_SKIP() << "FERROWIND_SCREENSHOT_DIR not set";
  chooseFile(playermedia::clip("clip4s.mp4"), 4 * kSecond);
  ASSERT_NO_FATAL_FAILURE(playAndWaitForPicture());
  QTest::mouseClick(m_panel->Pause_Button, Qt::LeftButton);
  // Seeking while paused fixes the picture at 2 s, and the short wait gives it time to be drawn
  // before the window is saved.
  player().Seek(2 * kSecond, SeekFlags::AnyFrame, true);
  QTest::qWait(200);
  saveScreenshot(m_window.get(), "preview-paused.png");
}
