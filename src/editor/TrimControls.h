#pragma once

#include "clipedit/EditSession.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QWidget;

namespace ferrowind {

class TVelButton;
struct EditedItem;

// The editor's trim: the time line with its markers, span and play-progress
// bars, the start and end time fields, the cut length and the Set Start / Set
// End buttons. Every change of the span is written into the item at once.
class TrimControls : public QObject {
  Q_OBJECT
 public:

  TrimControls(EditedItem& edited, QWidget* window);

  QLabel* Image_clip = nullptr;
  TVelButton* VelButton_start = nullptr;
  TVelButton* VelButoon_end = nullptr;
  QLabel* Image_play = nullptr;
  TVelButton* start_button = nullptr;
  TVelButton* end_button = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label3 = nullptr;

  const WorkingTrim& working() const { return m_trim; }
  // The item's span into the controls, the play-progress bar back to the start.
  void load();
  void setSetButtonsEnabled(bool enabled);
  // The play-progress bar up to a playing position (not while a marker is dragged).
  void showPlayingAt(int64_t positionMicros);
  void hidePlayProgress();

  void start_buttonClick();
  void end_buttonClick();

 signals:
  // Seek and show put the picture at this position into the source pane.
  void pictureSought(int64_t positionMicros);
  void renderWanted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Side { Start, End };
  // Where a new start or end comes from: the field keeps what was typed, and
  // a dragged marker is where the pointer put it.
  enum class From { Item, Typed, Dragged, Playing };
  // The one writer of the span: the working value, the item, the field, the
  // marker, the span bar and the cut length.
  void setEdge(Side side, int64_t micros, From from);
  void typed(Side side);
  void markerDragged(Side side, int globalX);
  void seekAndShow(int64_t target, bool afterStartMarker);
  // After a seek: the next picture, or the exact one when the seek landed too
  // far from the target.
  void landOn(int64_t target);
  void updateSpanBar();

  EditedItem& m_edited;
  WorkingTrim m_trim;
  bool m_suppressTimes = false;
  bool m_dragging = false;
  int m_lastPointerX = 0;
};

}  // namespace ferrowind
