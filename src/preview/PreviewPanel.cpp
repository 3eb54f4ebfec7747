/*
 * Builds the preview's controls and ties them to the player in both directions. Clicks and bar
 * movements become player calls, and the player's file, position and state signals come back to
 * update the widgets. m_seek links the two paths: it tells a user's drag from the player's own
 * position reports, so that they don't fight over the position bar. A source goes in through
 * setSource and is opened by Play, either as a file or as a DVD title by way of openDvdTitle. The
 * display must go before the player, which shutdown() sees to.
 */
#include "preview/PreviewPanel.h"

#include "common/TimeText.h"
#include "controls/BusyState.h"
#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "dvdtitles/DvdInputText.h"
#include "dvdtitles/TrackListChoice.h"
#include "preview/PlayerDisplay.h"
#include "preview/PreviewArt.h"
#include "preview/PreviewLayout.h"
#include "preview/SkinGauge.h"
#include "preview/SkinTrackBar.h"
#include "preview/SnapshotControls.h"
#include "skin/SkinArt.h"
#include "sources/ItemList.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QThread>

namespace ferrowind {
namespace {
const QString kOpenDvdError = QStringLiteral("Open DVD Error! Code=003");
const QString kApplicationTitle = QStringLiteral("Quillbeck Ferrowind");
}  // namespace

PreviewPanel::PreviewPanel(const PreviewParts& parts, DvdTitleSource dvdTitleSource)
    : QObject(&parts.window), m_parts(parts), m_dvdTitleSource(std::move(dvdTitleSource)),
      // Without OpenGL nothing can take the render API's frames: the player
      // then plays without a picture.
      m_player(std::make_unique<TFFPlayer>(openGlAvailable() ? TFFPlayer::VideoOutput::Panel
                                                             : TFFPlayer::VideoOutput::None)) {
  // Must run after the player is made, since the display takes it, and before the connects, which
  // need the widget pointers. The starting volume is set in here with no slot connected yet, so it
  // first reaches the player in Play_ButtonClick.
  createControls();
  m_snapshots = new SnapshotControls(
      SnapshotParts{m_parts.window, *m_player, m_parts.items, m_seek}, this);

  connect(m_player.get(), &TFFPlayer::OnFileOpen, this, &PreviewPanel::FFPlayerFileOpen);
  connect(m_player.get(), &TFFPlayer::OnPosition, this, &PreviewPanel::FFPlayerPosition);
  connect(m_player.get(), &TFFPlayer::OnState, this, &PreviewPanel::FFPlayerState);
  connect(Play_Button, &QAbstractButton::clicked, this, &PreviewPanel::Play_ButtonClick);
  connect(Pause_Button, &QAbstractButton::clicked, this, &PreviewPanel::Pause_ButtonClick);
  connect(Stop_Button, &QAbstractButton::clicked, this, &PreviewPanel::Stop_ButtonClick);
  connect(bsSkinTrackBar1, &QSlider::valueChanged, this, &PreviewPanel::bsSkinTrackBar1Change);
  connect(bsSkinTrackBar1, &SkinTrackBar::mouseReleased, this, &PreviewPanel::bsSkinTrackBar1MouseUp);
  connect(&seek_timer, &QTimer::timeout, this, &PreviewPanel::seek_timerTimer);
  connect(bsSkinTrackBar2, &QSlider::valueChanged, this, &PreviewPanel::bsSkinTrackBar2Change);
  connect(SOUND_button, &QAbstractButton::clicked, this, &PreviewPanel::SOUND_buttonClick);
  connect(Mute_button, &QAbstractButton::clicked, this, &PreviewPanel::Mute_buttonClick);
}

PreviewPanel::~PreviewPanel() { shutdown(); }

void PreviewPanel::shutdown() {
  // The destructor calls this again after an explicit shutdown; with the player gone there is
  // nothing left to do.
  if (!m_player) return;
  seek_timer.stop();
  // The display frees its renderer in its own context before the player
  // goes; the player's end stops whatever still plays.
  delete Display;
  Display = nullptr;
  m_player.reset();
}

void PreviewPanel::createControls() {
  QWidget* window = &m_parts.window;
  Display = new PlayerDisplay(*m_player, window);
  Display->setGeometry(layout::kDisplay);

  auto makeButton = [window](const char* name, skin::PreviewIcon icon, const QRect& place) {
    auto* button = new TVelButton(window);
    button->setObjectName(QString::fromLatin1(name));
    button->setPicture(skin::previewButtonStrip(icon, place.size()));
    button->move(place.topLeft());
    return button;
  };
  Play_Button = makeButton("Play_Button", skin::PreviewIcon::Play, layout::kPlayButton);
  Play_Button->setEnabled(false);
  // Pause sits on the same rectangle as Play, so one of the two has to be hidden. The sound and
  // mute buttons share a place in the same way.
  Pause_Button = makeButton("Pause_Button", skin::PreviewIcon::Pause, layout::kPlayButton);
  Pause_Button->hide();
  Stop_Button = makeButton("Stop_Button", skin::PreviewIcon::Stop, layout::kStopButton);
  Stop_Button->setEnabled(false);
  SOUND_button = makeButton("SOUND_button", skin::PreviewIcon::Sound, layout::kSoundButton);
  Mute_button = makeButton("Mute_button", skin::PreviewIcon::Muted, layout::kSoundButton);
  // The picture buttons say what they do.
  Play_Button->setToolTip(QStringLiteral("Play"));
  Pause_Button->setToolTip(QStringLiteral("Pause"));
  Stop_Button->setToolTip(QStringLiteral("Stop"));
  SOUND_button->setToolTip(QStringLiteral("Mute"));
  Mute_button->setToolTip(QStringLiteral("Sound on"));
  Mute_button->hide();
  SOUND_button->raise();

  // A click on the bar seeks there, as a drag of its handle does.
  bsSkinTrackBar1 = new SkinTrackBar(true, window);
  bsSkinTrackBar1->setObjectName(QStringLiteral("bsSkinTrackBar1"));
  bsSkinTrackBar1->setGeometry(layout::kPositionBar);
  bsSkinTrackBar1->setRange(0, kPositionBarMax);
  bsSkinTrackBar1->setValue(0);
  bsSkinTrackBar1->setEnabled(false);
  // Lets eventFilter see the bar's resizes, so that Gauge1 keeps in step with its width.
  bsSkinTrackBar1->installEventFilter(this);
  Gauge1 = new SkinGauge(window);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setGeometry(QRect(layout::kPlayedGauge, QSize(0, layout::kGaugeHeight)));

  bsSkinTrackBar2 = new SkinTrackBar(true, window);
  bsSkinTrackBar2->setObjectName(QStringLiteral("bsSkinTrackBar2"));
  bsSkinTrackBar2->setGeometry(layout::kVolumeBar);
  bsSkinTrackBar2->setRange(0, kVolumeMax);
  Gauge2 = new SkinGauge(window);
  Gauge2->setObjectName(QStringLiteral("Gauge2"));
  // Sized by hand because the bar's valueChanged isn't connected yet: 80 x 0.5585 = 44.68, so 45
  // pixels.
  Gauge2->setGeometry(QRect(layout::kVolumeGauge, QSize(volumeFillWidth(kVolumeDefault), layout::kGaugeHeight)));
  bsSkinTrackBar2->setValue(kVolumeDefault);

  auto makeLabel = [window](const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, window);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(skin::skinFont(11, false));
    label->setStyleSheet(QStringLiteral("color:#E8EEF5;background:transparent;"));
    return label;
  };
  Label8 = makeLabel("Label8", QStringLiteral("00:00:00"), layout::kElapsedLabel);
  Label9 = makeLabel("Label9", QStringLiteral("/"), layout::kSlashLabel);
  Label7 = makeLabel("Label7", QStringLiteral("00:00:00"), layout::kTotalLabel);

  seek_timer.setObjectName(QStringLiteral("seek_timer"));
  seek_timer.setInterval(kSeekGraceMs);
}

// Doesn't touch the player: the new source is opened by the next Play. The length counts at once,
// as both bar conversions use it.
void PreviewPanel::setSource(const QString& pendingSource, int64_t storedLengthMicros, const QString& totalTimeText) {
  m_pendingSource = pendingSource;
  m_storedLengthMicros = storedLengthMicros;
  Label7->setText(totalTimeText);
  Play_Button->setEnabled(true);
  Play_Button->show();
  Pause_Button->hide();
}

void PreviewPanel::flickerPlayButton() {
  Pause_Button->show();
  Play_Button->hide();
  // msleep blocks this thread, so the swapped buttons must be painted before it; otherwise the
  // flicker would not be seen.
  m_parts.window.repaint();
  QApplication::processEvents();
  QThread::msleep(kPlayFlickerMs);
  Play_Button->show();
  Pause_Button->hide();
}

void PreviewPanel::Play_ButtonClick() {
  // A source too short by this test is never opened; the button only flickers to acknowledge the
  // click.
  if (!lastsASecond(m_storedLengthMicros)) {
    flickerPlayButton();
    return;
  }
  m_player->setAudioVolume(bsSkinTrackBar2->value());
  // The hidden sound button is the panel's record of being muted. isHidden() reports only an
  // explicit hide, whereas isVisible() would also be false while the whole window is hidden.
  m_player->setMute(SOUND_button->isHidden());
  // A paused source goes on where it was. In the other cases the code below stops the player and
  // opens the source afresh.
  if (m_player->playState() == TPlayState::psPause && m_player->isOpen()) {
    m_player->Resume();
    return;
  }
  // The old source is stopped before the start time, screen size and subtitle track are set for
  // the new one.
  m_player->Stop(StopWait::Yes);
  const bool dvdMode = m_parts.items.dvdMode();
  if (dvdMode) {
    m_player->setStartTime(0);
  } else {
    m_player->clearStartTime();
  }
  m_player->setScreenWidth(0);
  m_player->setScreenHeight(0);

  bool dvdFailed = false;
  {
    BusyState busy(&m_parts.window, &m_parts.waitWindow);
    QApplication::processEvents();
    const TDVDItem* item = m_parts.items.current();
    if (dvdMode) {
      dvdFailed = !item || !openDvdTitle(*item, 0);
    } else {
      // Without a current item, the source given to setSource is kept and opened.
      if (item) m_pendingSource = item->SourcePath;
      // The subtitle the output burns in shows here too, at its own times.
      m_player->setSubtitleTrack(item ? previewSubtitleTrack(*item) : 0);
      m_player->Open(m_pendingSource);
    }
    m_player->setHookBitsPerPixel(32);
  }
  if (dvdFailed) QMessageBox::warning(&m_parts.window, kApplicationTitle, kOpenDvdError);
}

// Returns false without touching the player when the title has no source. With no startMicros the
// player's start time is left as it stands; Play passes 0 and reopenPreview the old position.
bool PreviewPanel::openDvdTitle(const TDVDItem& title, std::optional<int64_t> startMicros) {
  const QString source = m_dvdTitleSource ? m_dvdTitleSource(title) : QString();
  if (source.isEmpty()) return false;
  // The player takes a title as its input text.
  m_player->setSubtitleTrack(0);
  return openWithChapterRetry(title, source, [&](const DvdInput& input) {
           // Stored before the opening, so pendingSource() names the last input tried even if that
           // one failed.
           m_pendingSource = dvdInputText(input);
           if (startMicros) m_player->setStartTime(*startMicros);
           return m_player->Open(m_pendingSource);
         }).has_value();
}

bool PreviewPanel::reopenPreview() {
  // True here means there was nothing to reopen: the player is closed, or the items are files
  // rather than DVD titles.
  if (!m_player->isOpen() || !m_parts.items.dvdMode()) return true;
  // Read before Stop, since it becomes the start time of the reopened title.
  const int64_t position = m_player->positionMicros();
  m_player->Stop(StopWait::Yes);
  QApplication::processEvents();
  bool opened = false;
  {
    std::vector<const QWidget*> keep;
    if (m_parts.profileMenu) keep.push_back(m_parts.profileMenu);
    BusyState busy(&m_parts.window, &m_parts.waitWindow, keep);
    const TDVDItem* item = m_parts.items.current();
    opened = item && openDvdTitle(*item, position);
  }
  QApplication::processEvents();
  if (!opened) QMessageBox::warning(&m_parts.window, kApplicationTitle, kOpenDvdError);
  return opened;
}

void PreviewPanel::showBurntSubtitle(const TDVDItem& row) { m_player->setSubtitleTrack(previewSubtitleTrack(row)); }

// Pause and Stop change no widget themselves; the buttons follow when the player reports its state
// to FFPlayerState.
void PreviewPanel::Pause_ButtonClick() { m_player->Pause(); }

void PreviewPanel::Stop_ButtonClick() { m_player->Stop(StopWait::No); }

void PreviewPanel::FFPlayerFileOpen() { bsSkinTrackBar1->setValue(0); }

void PreviewPanel::FFPlayerPosition(qint64 positionMicros) {
  Label8->setText(formatTimeText(positionMicros));
  // The elapsed time above is updated even during a drag; only the bar is held back, so that
  // reports don't pull the handle from under the mouse.
  if (!positionReportMovesBar(m_seek, bsSkinTrackBar1->leftButtonHeld())) return;
  // A position can pass the stored length: 61 s of 60 s gives step 283, held at 279. The resulting
  // valueChanged causes no seek, because bsSkinTrackBar1Change requires the left button.
  bsSkinTrackBar1->setValue(int(std::clamp<int64_t>(positionBarValue(positionMicros, m_storedLengthMicros), 0,
                                                    kPositionBarMax)));
}

void PreviewPanel::FFPlayerState(TPlayState state) {
  const StateControls controls = controlsForState(state);
  if (controls.repaintDisplay) Display->update();
  // Tests whether the optional holds a value, not the value itself: a held false disables Play, an
  // empty one leaves it alone.
  if (controls.playEnabled) Play_Button->setEnabled(*controls.playEnabled);
  Pause_Button->setVisible(controls.pauseVisible);
  Play_Button->setVisible(!controls.pauseVisible);
  if (controls.playingControlsEnabled) {
    const bool on = *controls.playingControlsEnabled;
    Stop_Button->setEnabled(on);
    snapshots().snap_button->setEnabled(on);
    bsSkinTrackBar1->setEnabled(on);
  }
  if (controls.resetPositionBar) bsSkinTrackBar1->setValue(0);
  if (controls.pauseAndRewind) {
    m_player->Pause();
    m_player->Seek(0, SeekFlags::Plain, false);
  }
}

void PreviewPanel::showPlayedFill() {
  // The fill is given for the bar's own width; a bar widened with the window
  // stretches it alike.
  constexpr int kBarEnds = 13;
  const int base = layout::kPositionBar.width() - kBarEnds;
  // Keeps the width positive for a bar narrower than its ends.
  const int shown = std::max(1, bsSkinTrackBar1->width() - kBarEnds);
  Gauge1->setFillWidth(int(int64_t(playedFillWidth(bsSkinTrackBar1->value())) * shown / base));
}

bool PreviewPanel::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends the resize after the geometry has changed, so width() is already the new one. The
  // event isn't consumed, and the bar still handles it.
  if (watched == bsSkinTrackBar1 && event->type() == QEvent::Resize) showPlayedFill();
  return QObject::eventFilter(watched, event);
}

void PreviewPanel::bsSkinTrackBar1Change(int value) {
  showPlayedFill();
  // Position reports and resets change the value too. Only a change with the left button held is a
  // seek by the user; without this test the player's own reports would make it seek.
  if (!bsSkinTrackBar1->leftButtonHeld()) return;
  // The first step of a drag pauses playback and notes that it must resume. Later steps find the
  // player paused and leave the note as it is, and a source that was already paused stays so after
  // the release.
  if (m_player->isOpenAndPlaying()) {
    m_player->Pause();
    m_seek.ResumeAfterSeek = true;
  }
  m_seek.SeekDragging = true;
  m_seek.SeekGrace = true;
  m_player->Seek(seekTargetMicros(value, m_storedLengthMicros), SeekFlags::Plain, true);
}

void PreviewPanel::bsSkinTrackBar1MouseUp() {
  // A press and release that never changed the value has started no drag, so there is nothing to
  // seek or resume.
  if (!m_seek.SeekDragging) return;
  // The final seek comes before Resume, so playback is asked to continue only after the move to
  // the release point.
  m_player->Seek(seekTargetMicros(bsSkinTrackBar1->value(), m_storedLengthMicros), SeekFlags::AnyFrame, false);
  if (m_seek.ResumeAfterSeek) {
    m_player->Resume();
    m_seek.ResumeAfterSeek = false;
  }
  m_seek.SeekDragging = false;
  // Starting a running timer begins its interval anew, so a second drag within 5 s gets the full
  // grace period after its own release.
  seek_timer.start();
}

void PreviewPanel::seek_timerTimer() {
  m_seek.SeekGrace = false;
  // QTimer repeats by default; stopping it here makes each start fire once.
  seek_timer.stop();
}

void PreviewPanel::bsSkinTrackBar2Change(int value) {
  // The full volume of 128 gives 128 x 0.5585 = 71.488, so 71 pixels.
  Gauge2->setFillWidth(volumeFillWidth(value));
  m_player->setAudioVolume(value);
}

void PreviewPanel::SOUND_buttonClick() {
  // Which of the two buttons is hidden is also the mute state that Play_ButtonClick reads, so the
  // swap and setMute must stay together.
  SOUND_button->hide();
  Mute_button->show();
  m_player->setMute(true);
  bsSkinTrackBar2->setEnabled(false);
}

void PreviewPanel::Mute_buttonClick() {
  SOUND_button->show();
  Mute_button->hide();
  // No volume is sent here, as changes of the bar go to the player through bsSkinTrackBar2Change.
  m_player->setMute(false);
  bsSkinTrackBar2->setEnabled(true);
}

}  // namespace ferrowind
