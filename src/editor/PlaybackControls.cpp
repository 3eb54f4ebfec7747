/*
 * Plays the open source on a timer: Play starts m_pacer at the working picture, and each tick asks
 * it by m_clock whether a picture is due. A shown picture is announced with pictureShown() for the
 * window to draw, and reaching the working end takes the same path as Stop. m_trim is a reference,
 * so a working end moved during playback counts from the next tick.
 */
#include "editor/PlaybackControls.h"

#include "clipedit/EditSession.h"
#include "clipedit/TimeField.h"
#include "clipedit/TimeLine.h"
#include "common/TimeText.h"
#include "controls/TVelButton.h"
#include "media/editmedia/EditorFrameSource.h"
#include "editor/EditedItem.h"
#include "editor/EditorControls.h"

#include <QApplication>
#include <QLabel>

namespace ferrowind {

PlaybackControls::PlaybackControls(EditedItem& edited, const WorkingTrim& trim, QWidget* window)
    : QObject(window), m_edited(edited), m_trim(trim) {
  Play_Button = makeEditorButton(window, "Play_Button", QStringLiteral("Play"), QRect(300, 352, 60, 24));
  // Pause lies exactly on Play, so showing one goes with hiding the other.
  pause_button = makeEditorButton(window, "pause_button", QStringLiteral("Pause"), QRect(300, 352, 60, 24));
  stop_button = makeEditorButton(window, "stop_button", QStringLiteral("Stop"), QRect(366, 352, 60, 24));
  pause_button->hide();
  stop_button->setEnabled(false);
  connect(Play_Button, &TVelButton::clicked, this, &PlaybackControls::Play_ButtonClick);
  connect(pause_button, &TVelButton::clicked, this, &PlaybackControls::pause_buttonClick);
  connect(stop_button, &TVelButton::clicked, this, &PlaybackControls::stop_buttonClick);
  Label8 = makeEditorLabel(window, "Label8", QStringLiteral("00:00:00"), QRect(21, 354, 60, 20));
  Label9 = makeEditorLabel(window, "Label9", QStringLiteral("/"), QRect(82, 354, 8, 20));
  Label7 = makeEditorLabel(window, "Label7", QStringLiteral("00:00:00"), QRect(92, 354, 60, 20));

  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setInterval(kTickMs);
  Timer1.setTimerType(Qt::PreciseTimer);
  connect(&Timer1, &QTimer::timeout, this, &PlaybackControls::Timer1Timer);
  m_clock.start();
}

void PlaybackControls::showPosition(int64_t micros) { Label8->setText(formatTimeText(micros)); }

void PlaybackControls::showLength(int64_t micros) { Label7->setText(formatTimeText(micros)); }

// Play goes back to the working start if the shown picture reaches the end. At 25 pictures a
// second frameMicros() is 40000, so with an end of 10000000 this holds from position 9960000 on.
void PlaybackControls::Play_ButtonClick() {
  EditorFrameSource& source = m_edited.source;
  if (lastsASecond(source.decoder().facts().durationMicros)) {
    m_ticksShown = 0;
    m_ticksSkippedBusy = 0;
    // Shown at the working end (its end was just set), there is nothing left
    // to play: the span plays from its start.
    if (source.workingPositionMicros() + source.frameMicros() >= m_trim.endMicros &&
        source.showAt(shownStartMicros(m_trim.startMicros))) {
      showPosition(source.workingPositionMicros());
      emit pictureShown(source.workingPositionMicros());
    }
    // A picture decoded past the shown one (a pause between two ticks) waits
    // for its time.
    const bool held = source.positionMicros() != source.workingPositionMicros();
    // Started after the possible jump above, so it reads the new position. Nanoseconds divided by
    // 1000 give the microseconds that positions use.
    m_pacer.start(source.workingPositionMicros(), m_clock.nsecsElapsed() / 1000, source.frameMicros(), held);
    Timer1.start();
    Play_Button->hide();
    pause_button->show();
    stop_button->setEnabled(true);
    return;
  }
  Play_Button->hide();
  // With less than a second to play, Play only vanishes for 200 ms. As the context object it also
  // cancels the call if it is deleted first.
  QTimer::singleShot(200, Play_Button, [this] { Play_Button->show(); });
}

void PlaybackControls::pause_buttonClick() {
  Timer1.stop();
  pause_button->hide();
  Play_Button->show();
}

void PlaybackControls::halt() {
  Timer1.stop();
  Play_Button->show();
  pause_button->hide();
}

void PlaybackControls::stop_buttonClick() {
  // Stopped before the queued events are handled, so that none of them is a further tick of this
  // run.
  Timer1.stop();
  QApplication::processEvents();
  emit stopped();
  showPosition(m_trim.startMicros);
  Play_Button->show();
  pause_button->hide();
  stop_button->setEnabled(false);
}

void PlaybackControls::Timer1Timer() {
  // The render reads the working frame, so a tick must not replace it meanwhile.
  if (m_edited.renderBusy) {
    ++m_ticksSkippedBusy;
    return;
  }
  switch (m_pacer.tick(m_edited.source, m_clock.nsecsElapsed() / 1000, m_trim.endMicros)) {
    case TickOutcome::Waiting:
      return;
    case TickOutcome::Stopped:
      stop_buttonClick();
      return;
    case TickOutcome::Shown:
      break;
  }
  ++m_ticksShown;
  const int64_t shown = m_edited.source.workingPositionMicros();
  showPosition(shown);
  emit pictureShown(shown);
}

}  // namespace ferrowind
