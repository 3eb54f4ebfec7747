/*
 * Keeps the start and end of the span in step across markers, text fields, bars and the edited
 * item. Loading, typing, dragging and the two Set buttons all end in setEdge, which is told where
 * the time came from so that it leaves the control the user is working in alone. Typing and the
 * release of a marker then seek the source and show the picture found there, while the Set buttons
 * take the time of the picture already shown. The seek reads the working span and the start
 * marker's place, so the edge has to be set before it.
 */
#include "editor/TrimControls.h"

#include "clipedit/TimeField.h"
#include "clipedit/TimeLine.h"
#include "common/TimeText.h"
#include "controls/TVelButton.h"
#include "media/editmedia/EditorFrameSource.h"
#include "editor/EditedItem.h"
#include "editor/EditorArt.h"
#include "editor/EditorControls.h"
#include "editor/PicturePane.h"
#include "skin/Palette.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace ferrowind {
namespace {

// Places of the time line's controls.
constexpr int kMarkerTop = 329;
constexpr int kSpanBarTop = 335;
constexpr int kProgressTop = 343;

// Typed times show in red while they do not read; in the field's own text
// colour otherwise.
void showTimeValid(QLineEdit* edit, bool valid) {
  QPalette look = edit->palette();
  // The normal colour comes from the application's palette and not from the field, whose own
  // palette may still hold the red of an earlier rejected text.
  look.setColor(QPalette::Text, valid ? QApplication::palette(edit).color(QPalette::Text) : QColor(Qt::red));
  edit->setPalette(look);
}

QLabel* makeBar(QWidget* window, const char* name, const QRect& place, const QColor& colour) {
  auto* bar = new QLabel(window);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setGeometry(place);
  // A label leaves its background to the parent by default; without this the colour set below
  // would not be painted.
  bar->setAutoFillBackground(true);
  QPalette look = bar->palette();
  look.setColor(QPalette::Window, colour);
  bar->setPalette(look);
  return bar;
}

}  // namespace

TrimControls::TrimControls(EditedItem& edited, QWidget* window) : QObject(window), m_edited(edited) {
  Image_clip = makeBar(window, "Image_clip", QRect(21, kSpanBarTop, TimeLine::kPixels, 5), palette::kAccent);
  Image_play = makeBar(window, "Image_play", QRect(21, kProgressTop, 0, 1), palette::kAttention);

  VelButton_start = new TVelButton(window);
  VelButton_start->setObjectName(QStringLiteral("VelButton_start"));
  VelButton_start->setPicture(editorart::markerStrip(editorart::Marker::Start));
  VelButton_start->move(TimeLine::kStartOrigin, kMarkerTop);
  VelButoon_end = new TVelButton(window);
  VelButoon_end->setObjectName(QStringLiteral("VelButoon_end"));
  VelButoon_end->setPicture(editorart::markerStrip(editorart::Marker::End));
  VelButoon_end->move(TimeLine::kEndMarkerLimit - 1, kMarkerTop);
  // The markers are moved by watching their mouse events from here, so TVelButton itself needs to
  // know nothing about the time line.
  VelButton_start->installEventFilter(this);
  VelButoon_end->installEventFilter(this);

  start_button = makeEditorButton(window, "start_button", QStringLiteral("Set Start"), QRect(540, 352, 95, 24));
  end_button = makeEditorButton(window, "end_button", QStringLiteral("Set End"), QRect(645, 352, 95, 24));
  setSetButtonsEnabled(false);
  connect(start_button, &TVelButton::clicked, this, &TrimControls::start_buttonClick);
  connect(end_button, &TVelButton::clicked, this, &TrimControls::end_buttonClick);

  Label1 = makeEditorLabel(window, "Label1", QStringLiteral("Start time\uFF1A"), QRect(21, 392, 80, 20));
  Edit1 = new QLineEdit(QStringLiteral("00:00:00"), window);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(101, 389, 95, 24);
  Label2 = makeEditorLabel(window, "Label2", QStringLiteral("End time\uFF1A"), QRect(210, 392, 70, 20));
  Edit2 = new QLineEdit(QStringLiteral("00:00:00"), window);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setGeometry(280, 389, 95, 24);
  Label4 = makeEditorLabel(window, "Label4", QStringLiteral("Cut time\uFF1A"), QRect(392, 392, 90, 20));
  Label3 = makeEditorLabel(window, "Label3", QStringLiteral("00:00:00"), QRect(482, 392, 70, 20));
  // textChanged fires for setText as well as for typing, which is why setEdge raises
  // m_suppressTimes around its own writes.
  connect(Edit1, &QLineEdit::textChanged, this, [this] { typed(Side::Start); });
  connect(Edit2, &QLineEdit::textChanged, this, [this] { typed(Side::End); });
}

// Takes over the item's span without seeking. The whole span is copied first, so the cut length is
// right from the first setEdge on; the span bar is right after the second, when both markers stand
// in their new places.
void TrimControls::load() {
  const TDVDItem* current = m_edited.item();
  if (!current) return;
  m_trim = trimOf(*current);
  setEdge(Side::Start, m_trim.startMicros, From::Item);
  setEdge(Side::End, m_trim.endMicros, From::Item);
  // The suppressed setText calls skip the check in typed, so a field left red by the previous item
  // has to be reset here.
  showTimeValid(Edit1, true);
  showTimeValid(Edit2, true);
  Image_play->setGeometry(Image_clip->x(), kProgressTop, 0, 1);
}

// Stores the time as given and does not compare it with the other edge; the callers that take a
// time from the user or from playback check or limit it first.
void TrimControls::setEdge(Side side, int64_t micros, From from) {
  TDVDItem* current = m_edited.item();
  if (!current) return;
  const bool start = side == Side::Start;
  (start ? m_trim.startMicros : m_trim.endMicros) = micros;
  (start ? current->TrimStart : current->TrimEnd) = micros;
  if (from != From::Typed) {
    // setText emits textChanged before it returns. Without the flag the written time would come
    // back through typed as if the user had entered it, and start a seek.
    m_suppressTimes = true;
    (start ? Edit1 : Edit2)->setText(formatTimeText(micros));
    m_suppressTimes = false;
  }
  // A dragged marker already stands where the pointer put it; placing it again from the time could
  // shift it under the user's hand.
  if (from != From::Dragged) {
    const TimeLine line(m_edited.lengthMicros);
    if (start) VelButton_start->move(line.startMarkerLeft(micros), kMarkerTop);
    else VelButoon_end->move(line.endMarkerLeft(micros), kMarkerTop);
  }
  // Reads the markers' x, so it has to follow the move above.
  updateSpanBar();
  Label3->setText(formatTimeText(m_trim.cutMicros()));
}

void TrimControls::updateSpanBar() {
  const SpanBar bar = spanBarBetween(VelButton_start->x(), VelButoon_end->x());
  // The width is held at 0 or more because the markers can be out of order for a moment, as when
  // load has moved the start but not yet the end.
  Image_clip->setGeometry(bar.left, kSpanBarTop, std::max(bar.width, 0), 5);
}

void TrimControls::setSetButtonsEnabled(bool enabled) {
  start_button->setEnabled(enabled);
  end_button->setEnabled(enabled);
}

void TrimControls::showPlayingAt(int64_t positionMicros) {
  // During a drag the start marker, from which the bar is laid out, is itself moving, so playback
  // ticks leave the bar alone.
  if (m_dragging) return;
  const TimeLine line(m_edited.lengthMicros);
  Image_play->setGeometry(progressBarLeft(VelButton_start->x()), kProgressTop,
                          std::max(line.progressWidth(positionMicros, m_trim.startMicros), 0), 1);
  Image_play->show();
}

void TrimControls::hidePlayProgress() {
  Image_play->hide();
  Image_play->resize(0, 1);
}

// Turns press, move and release on a marker into one drag. Events are passed on to the base class
// and not swallowed, so the button still handles them itself. A press and release without a move
// also seeks, to the unchanged edge.
bool TrimControls::eventFilter(QObject* watched, QEvent* event) {
  if (watched == VelButton_start || watched == VelButoon_end) {
    const Side side = watched == VelButton_start ? Side::Start : Side::End;
    // Only a mouse event may be taken as one: the markers see paint and
    // other events too.
    const auto pointerX = [event] { return int(static_cast<QMouseEvent*>(event)->globalPosition().x()); };
    // pointerX uses global coordinates because the marker moves along with the pointer, which
    // would make positions relative to it useless for measuring the distance.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
      m_dragging = true;
      m_lastPointerX = pointerX();
    } else if (type == QEvent::MouseMove && m_dragging) {
      markerDragged(side, pointerX());
    } else if (type == QEvent::MouseButtonRelease && m_dragging) {
      // Cleared before the seek, so that showPlayingAt works again from here on.
      m_dragging = false;
      seekAndShow(side == Side::Start ? m_trim.startMicros : m_trim.endMicros, side == Side::Start);
    }
  }
  return QObject::eventFilter(watched, event);
}

void TrimControls::markerDragged(Side side, int globalX) {
  if (!m_edited.item()) return;
  Image_play->hide();
  // The distance is counted from the previous event, not from the press: with the pointer at 500,
  // then 507, then 505, the deltas are 7 and -2.
  const int delta = globalX - m_lastPointerX;
  m_lastPointerX = globalX;
  const TimeLine line(m_edited.lengthMicros);
  TVelButton* marker = side == Side::Start ? VelButton_start : VelButoon_end;
  if (side == Side::Start) {
    marker->move(dragStartMarker(marker->x(), delta, VelButoon_end->x()), kMarkerTop);
  } else {
    marker->move(dragEndMarker(marker->x(), delta, VelButton_start->x()), kMarkerTop);
  }
  // The time is read back from where the marker ended up, so any limit applied to the move also
  // limits the time.
  setEdge(side, line.timeAtMarker(marker->x()), From::Dragged);
}

void TrimControls::seekAndShow(int64_t target, bool afterStartMarker) {
  EditorFrameSource& source = m_edited.source;
  if (source.workingFrame().isEmpty() && !source.usable()) return;
  // Override cursors are stacked, so each path from here must reach restoreOverrideCursor; an
  // early return in between would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_edited.sourcePane.showSeekingText();
  m_edited.editedPane.showSeekingText();
  // Changes the place to seek to, not the stored start, which setEdge has already written.
  if (afterStartMarker) target = shownStartMicros(target);
  source.seek(target);
  landOn(target);
  // When no picture can be taken, the working frame stays what it was and is put back into the
  // source pane below.
  if (source.takePicture()) emit pictureSought(source.workingPositionMicros());
  // Either way the panes lose the seeking text.
  m_edited.sourcePane.setPicture(source.workingFrame());
  emit renderWanted();
  QApplication::restoreOverrideCursor();
  const TimeLine line(m_edited.lengthMicros);
  // At the start nothing has been played yet, hence 0. At the end the width follows the position
  // the source really reached, which may differ from the target.
  const int width = afterStartMarker ? 0 : line.progressWidth(source.positionMicros(), m_trim.startMicros);
  Image_play->setGeometry(progressBarLeft(VelButton_start->x()), kProgressTop, std::max(width, 0), 1);
}

void TrimControls::landOn(int64_t target) {
  EditorFrameSource& source = m_edited.source;
  const TimeLine line(m_edited.lengthMicros);
  const bool decoded = source.decodeNext();
  // The position is judged after a successful decode; a failed one goes straight to decodeAt.
  if (!decoded || !line.closeEnough(source.positionMicros(), target) || source.landedLate(target)) {
    source.decodeAt(target);
  }
}

// Runs at each change of the text, so half-typed times pass through here too. A rejected one turns
// the field red and leaves span, marker and picture as they were.
void TrimControls::typed(Side side) {
  if (m_suppressTimes || !m_edited.item()) return;
  const bool start = side == Side::Start;
  QLineEdit* field = start ? Edit1 : Edit2;
  const int64_t value = parseTimeField(field->text());
  const bool accepted = start ? typedStartAccepted(value, m_trim.endMicros)
                              : typedEndAccepted(value, m_trim.startMicros, m_edited.lengthMicros);
  showTimeValid(field, accepted);
  if (!accepted) return;
  setEdge(side, value, From::Typed);
  seekAndShow(value, start);
}

// Needs a position strictly before the end: with the end at 8000000, a picture at 8000000 is
// refused and one at 7999999 is taken. Set End is then switched off until the buttons are enabled
// again.
void TrimControls::start_buttonClick() {
  // The picture on the screen, not one decoded ahead of its time.
  const int64_t position = m_edited.source.workingPositionMicros();
  if (!m_edited.item() || position >= m_trim.endMicros) return;
  Image_play->resize(0, 1);
  setEdge(Side::Start, position, From::Playing);
  end_button->setEnabled(false);
}

void TrimControls::end_buttonClick() {
  const int64_t position = m_edited.source.workingPositionMicros();
  if (!m_edited.item() || position <= m_trim.startMicros) return;
  const TimeLine line(m_edited.lengthMicros);
  // Unlike a new start, which empties the bar, a new end leaves it drawn from the start up to the
  // shown picture.
  Image_play->resize(std::max(line.progressWidth(position, m_trim.startMicros), 0), 1);
  setEdge(Side::End, position, From::Playing);
  start_button->setEnabled(false);
}

}  // namespace ferrowind
