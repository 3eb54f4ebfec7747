// TFFPlayer with no video output and the null audio output, driven as the
// preview drives it; events are read back through its signals.
#include "media/player/AudioSetup.h"
#include "media/player/TFFPlayer.h"
#include "support/CoreApp.h"
#include "support/FileInputReader.h"
#include "support/PlayerMedia.h"
#include "support/TestMedia.h"
#include "support/TrackMedia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace ferrowind;

namespace {

// Positions and durations of the player are in microseconds, so 2 * kSecond is 2000000.
constexpr int64_t kSecond = 1000000;

// Has to run before the first player is made. The audio choice holds for the whole process until
// it is set again, so a test that changes it must put it back.
void ensureApplication() {
  testapp::coreApplication();
  media::setAudioOutputOverride("null");
}

// Everything a player reported, in order.
struct Recorder {
  std::vector<TPlayState> states;
  std::vector<int64_t> positions;
  int fileOpens = 0;

  // The connected functions hold `this`, so a recorder has to stay where it was made: a copy would
  // receive no events.
  explicit Recorder(TFFPlayer& player) {
    QObject::connect(&player, &TFFPlayer::OnState, [this](TPlayState s) { states.push_back(s); });
    QObject::connect(&player, &TFFPlayer::OnPosition, [this](qint64 p) { positions.push_back(p); });
    QObject::connect(&player, &TFFPlayer::OnFileOpen, [this] { ++fileOpens; });
  }
  // Searches everything since the recorder was made. A state seen once stays seen, so waiting for
  // the same state a second time would return at once.
  bool saw(TPlayState state) const { return std::find(states.begin(), states.end(), state) != states.end(); }
};

std::string names(const std::vector<TPlayState>& states) {
  std::string text;
  for (TPlayState s : states) text += std::string(playStateName(s)) + " ";
  return text;
}

class PlayerTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, not before each one.
  static void SetUpTestSuite() { ensureApplication(); }
};

}  // namespace

TEST_F(PlayerTest, PlaysToTheEndReportingOpenStatesAndRisingPositions) {
  const QString clip = playermedia::clip("clip4s.mp4");
  ASSERT_FALSE(clip.isEmpty());
  TFFPlayer player(TFFPlayer::VideoOutput::None);
  ASSERT_TRUE(player.isReady());
  Recorder events(player);
  ASSERT_TRUE(player.Open(clip));
  EXPECT_TRUE(player.isOpenAndPlaying());
  EXPECT_EQ(player.playState(), TPlayState::psPlay);
  // qWaitFor() handles events while it waits, so queued signals can still reach the recorder.
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.saw(TPlayState::psEnd); }, 15000)) << names(events.states);
  EXPECT_EQ(events.fileOpens, 1);
  ASSERT_FALSE(events.states.empty());
  EXPECT_EQ(events.states.front(), TPlayState::psPlay);
  // Reaching the end is reported as psEnd alone; psStop belongs to a call of Stop().
  EXPECT_FALSE(events.saw(TPlayState::psStop));
  ASSERT_GE(events.positions.size(), 10u);
  EXPECT_TRUE(std::is_sorted(events.positions.begin(), events.positions.end()));
  // At 25 frames a second the last frame of the four-second clip starts at 3.96 s; the bound of
  // 3.8 s leaves room for the last few reports.
  EXPECT_GT(events.positions.back(), 3 * kSecond + 800000);
  // Compared in tenths of a second: any duration from 4.0 s to just under 4.1 s gives 40.
  EXPECT_EQ(player.durationMicros() / 100000, 40);
  // The source stays loaded at the end, so it can be sought back.
  EXPECT_TRUE(player.isOpen());
}

TEST_F(PlayerTest, PauseResumeStepAndStopReachTheirStates) {
  TFFPlayer player(TFFPlayer::VideoOutput::None);
  Recorder events(player);
  ASSERT_TRUE(player.Open(playermedia::clip("clip4s.mp4")));
  player.Pause();
  EXPECT_TRUE(player.isPaused());
  EXPECT_FALSE(player.isOpenAndPlaying());
  // isPaused() is already true right after the call, while the signal may come later; the position
  // is taken only once it has arrived.
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.saw(TPlayState::psPause); }, 5000));
  const int64_t pausedAt = player.positionMicros();
  QTest::qWait(300);
  // A player still running would have moved on by about 300 ms, far above the 50 ms allowed.
  EXPECT_LT(std::abs(player.positionMicros() - pausedAt), 50000) << "a paused player stands still";

  player.Resume();
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.saw(TPlayState::psResume); }, 5000));
  EXPECT_TRUE(player.isOpenAndPlaying());
  // Waits for the position itself, as the state alone would not show that playing has really gone
  // on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.positionMicros() > pausedAt + 200000; }, 5000));

  player.Step();
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.saw(TPlayState::psStep); }, 5000)) << names(events.states);
  // Stepping out of playback leaves the player paused.
  EXPECT_TRUE(player.isPaused());

  // With StopWait::Yes the source is closed when the call returns; only the signal may still be on
  // its way.
  player.Stop(StopWait::Yes);
  EXPECT_FALSE(player.isOpen());
  EXPECT_EQ(player.playState(), TPlayState::psStop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.saw(TPlayState::psStop); }, 5000));
}

TEST_F(PlayerTest, StartTimeOpensThereAndWaitedSeeksLandBeforeReturning) {
  TFFPlayer player(TFFPlayer::VideoOutput::None);
  player.setStartTime(2 * kSecond);
  // The second argument opens the source paused, as the last check of this test confirms.
  ASSERT_TRUE(player.Open(playermedia::clip("clip4s.mp4"), true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.positionMicros() > 0; }, 5000));
  // The 45 ms allowed are a little more than one frame, which lasts 40 ms at 25 frames a second.
  EXPECT_NEAR(double(player.positionMicros()), 2.0 * kSecond, 45000);

  player.Seek(1 * kSecond, SeekFlags::AnyFrame, true);
  EXPECT_NEAR(double(player.positionMicros()), 1.0 * kSecond, 45000) << "known once the waited seek returns";
  // A plain seek lands on a key frame (one a second here).
  player.Seek(2600000, SeekFlags::Plain, true);
  EXPECT_NEAR(double(player.positionMicros()), 2.0 * kSecond, 45000);
  player.Seek(3200000, SeekFlags::AnyFrame, true);
  // Between the key frames at 3 s and 4 s: AnyFrame reaches the time asked for, where a plain seek
  // would not.
  EXPECT_NEAR(double(player.positionMicros()), 3.2 * kSecond, 45000);
  EXPECT_TRUE(player.isPaused()) << "seeking keeps the pause";
}

TEST_F(PlayerTest, FrameBeingShownComesAtTheHookDepth) {
  TFFPlayer player(TFFPlayer::VideoOutput::None);
  EXPECT_TRUE(player.currentFrame().isEmpty()) << "no frame before a source is open";
  ASSERT_TRUE(player.Open(playermedia::clip("clip4s.mp4"), true));
  player.Seek(kSecond, SeekFlags::AnyFrame, true);
  EXPECT_EQ(player.hookBitsPerPixel(), 32);
  const PlayerFrame bgrx = player.currentFrame();
  EXPECT_EQ(bgrx.width, 320);
  EXPECT_EQ(bgrx.height, 240);
  EXPECT_EQ(bgrx.bytesPerPixel, 4);
  EXPECT_EQ(bgrx.bits.size(), 320 * 240 * 4);
  // Takes effect on the next currentFrame(), without another seek or open.
  player.setHookBitsPerPixel(24);
  const PlayerFrame bgr = player.currentFrame();
  EXPECT_EQ(bgr.bytesPerPixel, 3);
  ASSERT_EQ(bgr.bits.size(), 320 * 240 * 3);
  // Samples the first pixel, one in the first rows, one in the middle and the last. Pixel 1000
  // starts at byte 3000 in one picture and 4000 in the other; this holds because the sizes checked
  // above leave no padding between rows.
  for (int i : {0, 1000, 320 * 120 + 17, 320 * 240 - 1}) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(bgr.bits[3 * i + c], bgrx.bits[4 * i + c]) << i;
  }
  // The depth was 24 before this call, so an unsupported value goes back to 32 and does not keep
  // the last one.
  player.setHookBitsPerPixel(16);
  EXPECT_EQ(player.hookBitsPerPixel(), 32) << "only 24 and 32 bits are handed out";
}

// The subtitle a row burns in is drawn over the preview's picture at its own
// times ("HELLO WORLD" 0.5-2.5 s, "SECOND LINE" 3.0-5.5 s), also when the
// preview starts later, and not at all when none is chosen.
TEST_F(PlayerTest, TheChosenSubtitleIsDrawnAtItsTimes) {
  const QString source = trackmedia::clip("three-languages.mkv");
  ASSERT_FALSE(source.isEmpty());
  // Mean difference per byte over the bottom quarter of the picture, where the text lies; at a
  // height of 240 it starts at row 180. Empty pictures or unequal sizes give -1, which the
  // ASSERT_GE below catches.
  const auto bottomDifference = [](const PlayerFrame& a, const PlayerFrame& b) {
    if (a.isEmpty() || a.bits.size() != b.bits.size()) return -1.0;
    double sum = 0;
    const qsizetype from = qsizetype(a.stride) * (a.height * 3 / 4);
    // Bytes are made unsigned first: where char is signed, 0xFF against 0x00 would otherwise count
    // as 1, not 255.
    for (qsizetype i = from; i < a.bits.size(); ++i) sum += std::abs(int(uint8_t(a.bits[i])) - int(uint8_t(b.bits[i])));
    return sum / double(a.bits.size() - from);
  };
  TFFPlayer player(TFFPlayer::VideoOutput::None);
  player.setStartTime(kSecond);
  player.setSubtitleTrack(1);
  ASSERT_TRUE(player.Open(source, true));
  // One time inside the first line, one in the gap between the two, and one inside the second
  // line.
  for (const auto& [micros, shown] : {std::pair{1500000, true}, std::pair{2800000, false}, std::pair{4000000, true}}) {
    SCOPED_TRACE(micros);
    player.Seek(micros, SeekFlags::AnyFrame, true);
    const PlayerFrame picture = player.currentFrame(FrameContent::Picture);
    // Both pictures come from the same paused position, so the subtitle is all that should differ.
    const PlayerFrame subtitled = player.currentFrame(FrameContent::WithSubtitle);
    const double difference = bottomDifference(picture, subtitled);
    ASSERT_GE(difference, 0);
    if (shown) {
      EXPECT_GT(difference, 2.0);
    } else {
      EXPECT_LT(difference, 0.5);
    }
  }
  // Tracks count from 1 here, and 0 means none. The change applies to the source already open.
  player.setSubtitleTrack(0);
  player.Seek(1500000, SeekFlags::AnyFrame, true);
  EXPECT_LT(bottomDifference(player.currentFrame(FrameContent::Picture), player.currentFrame(FrameContent::WithSubtitle)),
            0.5)
      << "none chosen, none drawn";
}

TEST_F(PlayerTest, SourceThatCannotOpenReportsFailureAndNoState) {
  TFFPlayer player(TFFPlayer::VideoOutput::None);
  Recorder events(player);
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(player.Open(playermedia::clip("garbage.mp4")));
  EXPECT_FALSE(player.Open("/nonexistent/folder/clip.mp4"));
  // One limit covers both refusals together.
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_FALSE(player.isOpen());
  // Leaves time for a late signal to arrive before the lists are checked for being empty.
  QTest::qWait(100);
  EXPECT_TRUE(events.states.empty()) << names(events.states);
  EXPECT_EQ(events.fileOpens, 0);
  // A good source opens afterwards.
  EXPECT_TRUE(player.Open(playermedia::clip("clip4s.mp4")));
}

TEST_F(PlayerTest, DvdInputsAreReadThroughTheOpenerOnly) {
  const QString clip = playermedia::clip("clip4s.mp4");
  TFFPlayer player(TFFPlayer::VideoOutput::None);
  EXPECT_FALSE(player.Open(FileInputOpener::input(clip, 1))) << "no opener: nothing reads the input";
  FileInputOpener files;
  *files.firstGoodChapter = 2;
  player.setInputOpener(files.opener());
  // Chapter 1 lies before the first good chapter, so the opener turns it down and Open() fails.
  EXPECT_FALSE(player.Open(FileInputOpener::input(clip, 1)));
  // Characters that mean something in a URL pass through unchanged.
  QTemporaryDir dir;
  // Read as a URL, "%20" would turn into a space and "#" or "?" would cut the path short, so the
  // file would not be found.
  const QString oddName = dir.filePath("a b%20#?&.mp4");
  ASSERT_TRUE(QFile::copy(clip, oddName));
  ASSERT_TRUE(player.Open(FileInputOpener::input(oddName, 2), true));
  // The refused chapter is not counted, and the accepted input was opened just once.
  EXPECT_EQ(files.opened->load(), 1);
  player.Seek(kSecond, SeekFlags::AnyFrame, true);
  EXPECT_EQ(player.currentFrame().width, 320);
  EXPECT_EQ(player.currentInput(), FileInputOpener::input(oddName, 2));
}

TEST_F(PlayerTest, VolumeAndMuteReachTheEngine) {
  TFFPlayer player(TFFPlayer::VideoOutput::None);
  player.setAudioVolume(200);
  // Volumes are limited to 0 to 128: 200 becomes 128 and -4 becomes 0.
  EXPECT_EQ(player.audioVolume(), 128);
  player.setAudioVolume(-4);
  EXPECT_EQ(player.audioVolume(), 0);
  player.setAudioVolume(80);
  player.setMute(true);
  EXPECT_TRUE(player.mute());
  // Volume and mute were set with no source open and must survive the opening; muting leaves the
  // volume at 80.
  ASSERT_TRUE(player.Open(playermedia::clip("clip4s.mp4")));
  EXPECT_TRUE(player.mute());
  EXPECT_EQ(player.audioVolume(), 80);
}

TEST_F(PlayerTest, PlaysWithNoSoundDeviceAtAll) {
  // A machine without a sound server or card: the system's audio output
  // cannot start, and the player goes on silently.
  const QByteArray previous = media::audioOutputOverride();
  // The null output used by the other tests needs no device, so a real one has to be chosen to see
  // it fail.
  media::setAudioOutputOverride("alsa");
  // Points ALSA at a configuration that does not exist; set before the player is made, so that it
  // is in force when the sound is opened.
  qputenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf");
  {
    // The inner block ends the player before the environment and the audio choice are put back.
    TFFPlayer player(TFFPlayer::VideoOutput::None);
    Recorder events(player);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(player.Open(playermedia::clip("clip4s.mp4")));
    // The position has to move on by itself, with no sound output to keep time by.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.positionMicros() > 1500000; }, 8000));
    EXPECT_LT(clock.elapsed(), 6000);
  }
  qunsetenv("ALSA_CONFIG_PATH");
  media::setAudioOutputOverride(previous);
}
