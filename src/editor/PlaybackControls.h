#pragma once

#include "clipedit/PlaybackTick.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QLabel;
class QWidget;

namespace ferrowind {

class TVelButton;
struct EditedItem;
struct WorkingTrim;

// The editor's playback: Play, Pause and Stop, the position and length
// texts, and the 33 ms tick that shows the picture due by the clock until the
// working end.
class PlaybackControls : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTickMs = 33;

  PlaybackControls(EditedItem& edited, const WorkingTrim& trim, QWidget* window);

  TVelButton* Play_Button = nullptr;
  TVelButton* pause_button = nullptr;
  TVelButton* stop_button = nullptr;
  QLabel* Label8 = nullptr;  // position
  QLabel* Label9 = nullptr;  // "/"
  QLabel* Label7 = nullptr;  // length
  QTimer Timer1;

  bool playing() const { return Timer1.isActive(); }
  void showPosition(int64_t micros);
  void showLength(int64_t micros);

  void Play_ButtonClick();
  void pause_buttonClick();
  // Stop: the tick ends, the buttons go back; `stopped` asks the window to
  // show the working start again.
  void stop_buttonClick();
  // The tick ends and Play shows again, nothing else (an item switch).
  void halt();

  // Since the last Play: the ticks that showed a picture, those that found a
  // render still running, and the pictures passed over because their time
  // had gone.
  int ticksShown() const { return m_ticksShown; }
  int ticksSkippedBusy() const { return m_ticksSkippedBusy; }
  int picturesDropped() const { return m_pacer.dropped(); }

 signals:
  // A tick put the picture at this position into the working frame.
  void pictureShown(int64_t positionMicros);
  void stopped();

 private:
  void Timer1Timer();

  EditedItem& m_edited;
  const WorkingTrim& m_trim;
  // Playback keeps time by this clock.
  QElapsedTimer m_clock;
  PlaybackPacer m_pacer;
  int m_ticksShown = 0;
  int m_ticksSkippedBusy = 0;
};

}  // namespace ferrowind
