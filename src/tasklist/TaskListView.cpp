#include "tasklist/TaskListView.h"

#include "tasklist/FittedText.h"
#include "tasklist/TaskListArt.h"
#include "skin/MainLayout.h"
#include "skin/Palette.h"
#include "tasklist/TaskListLayout.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace ferrowind {

using namespace tasklist;

namespace {

const QColor kCurrentText{0, 0, 0};
const QColor kNormalText{80, 80, 80};
const QColor kHeadingText{20, 95, 153};

QFont listFont(int pointSize, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

// Text whose top-left corner is at `at`, as a canvas draws it.
void drawTextAt(QPainter& p, QPoint at, const QString& text) {
  // drawText places text by its baseline, so the ascent is added to the top edge: with an ascent
  // of 12, text whose top is at 20 gets its baseline at 32.
  const QFontMetrics metrics(p.font());
  p.drawText(at.x(), at.y() + metrics.ascent(), text);
}

// Text at `at` within its room, shrunk or cut to fit; shrunk text keeps the
// baseline of the full-size text.
void drawFitted(QPainter& p, const TextAt& text) {
  // A room of zero or less means no limit, so the text is drawn at full size.
  if (text.room <= 0) {
    drawTextAt(p, text.at, text.text);
    return;
  }
  // Kept to find the full-size baseline and to put the font back, so that one shrunk fact does not
  // shrink the next.
  const QFont original = p.font();
  const FittedText fitted = fitText(original, text.text, text.room);
  p.setFont(fitted.font);
  p.drawText(text.at.x(), text.at.y() + QFontMetrics(original).ascent(), fitted.text);
  p.setFont(original);
}

// Measures with the painter's current font, so the font must be set before the call.
void drawElided(QPainter& p, const QRect& rect, const QString& text) {
  const QFontMetrics metrics(p.font());
  p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
             metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

void drawRow(QPainter& p, const TaskListArt& art, const RowModel& m, int top) {
  p.save();
  p.translate(0, top);
  p.drawPixmap(0, 0, art.row(m.current));
  p.drawPixmap(m.checkBoxAt, art.check(m.checked, m.current));
  p.setPen(m.current ? kCurrentText : kNormalText);

  p.setFont(listFont(8, true));
  drawElided(p, m.sourceTitleRect, m.sourceTitle);
  drawElided(p, m.destinationTitleRect, m.destinationTitle);

  p.setFont(listFont(8, false));
  for (const TextAt& fact : m.facts) drawFitted(p, fact);

  if (m.effectsMarkX >= 0) p.drawPixmap(m.effectsMarkX, m.marksY, art.mark(EditMark::Effects, m.current));
  if (m.cropMarkX >= 0) p.drawPixmap(m.cropMarkX, m.marksY, art.mark(EditMark::Crop, m.current));

  p.setFont(listFont(10, false));
  p.setPen(kHeadingText);
  drawFitted(p, m.heading);
  drawElided(p, m.outputNameRect, m.outputName);

  if (m.progressRect.width() > 0) p.drawPixmap(m.progressRect, art.bar(m.finishedBar));
  if (!m.percentText.isEmpty()) drawTextAt(p, m.percentAt, m.percentText);
  if (!m.progressText.text.isEmpty()) {
    p.setPen(Qt::white);
    const int width = QFontMetrics(p.font()).horizontalAdvance(m.progressText.text);
    drawFitted(p, progressTextPlace(m.progressText.text, width));
  }
  p.restore();
}

}  // namespace

TaskListView::TaskListView(ItemList& items, std::function<bool()> conversionRunning, OutputFileOf outputFileOf,
                           QWidget* parent)
    : QWidget(parent),
      m_items(items),
      m_conversionRunning(std::move(conversionRunning)),
      m_outputFileOf(std::move(outputFileOf)) {
  setObjectName(QStringLiteral("TaskList"));
  setGeometry(layout::kListArea);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  m_picture = QImage(kPictureWidth, kListHeight, QImage::Format_RGB32);
}

void TaskListView::setScrollStrip(QScrollArea* strip) {
  m_strip = strip;
  if (m_strip) {
    // The rows are drawn by this widget, not by the strip, so moving the bar has to ask for a
    // repaint.
    connect(m_strip->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
  }
  updateScrollStrip();
}

int TaskListView::scrollPosition() const {
  if (!m_strip || !m_strip->widget()) return 0;
  // The strip scrolls by moving its inner widget up: scrolled by 118 pixels, its y is -118 and the
  // position is 118.
  return -m_strip->widget()->y();
}

void TaskListView::scrollBy(int deltaPixels) {
  if (!m_strip) return;
  QScrollBar* bar = m_strip->verticalScrollBar();
  // The bar clamps the value to its range, so a large step stops at either end.
  bar->setValue(bar->value() + deltaPixels);
  update();
}

void TaskListView::updateScrollStrip() {
  if (!m_strip || !m_strip->widget()) return;
  const ScrollStripState state = scrollStripFor(m_items.count(), height());
  m_strip->widget()->resize(1, state.innerHeight);
  m_strip->setVisible(state.visible);
  if (!state.visible) m_strip->verticalScrollBar()->setValue(0);
}

void TaskListView::scrollToRow(int row) {
  if (!m_strip || row < 0) return;
  QScrollBar* bar = m_strip->verticalScrollBar();
  const int top = row * kRowHeight;
  if (top < bar->value()) {
    bar->setValue(top);
  } else if (top + kRowHeight > bar->value() + height()) {
    bar->setValue(top + kRowHeight - height());
  }
  update();
}

void TaskListView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The frame drawn by paintEvent depends on the focus, so gaining or losing it needs a repaint.
  update();
}

void TaskListView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

QString TaskListView::outputFileShown(const TDVDItem& item) const {
  return item.WrittenFile.isEmpty() ? m_outputFileOf(item) : item.WrittenFile;
}

void TaskListView::renderRows(QImage& picture) {
  const TaskListArt& art = taskListArt();
  QPainter p(&picture);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.fillRect(picture.rect(), QColor(0x1F, 0x26, 0x31));
  const int innerTop = -scrollPosition();
  for (const VisibleRow& row : visibleRows(m_items.count(), innerTop, picture.height())) {
    const TDVDItem* item = m_items.at(row.row);
    if (!item) continue;
    drawRow(p, art,
            rowModel(*item, row.row, row.row == m_items.currentRow(), m_items.dvdMode(), outputFileShown(*item)),
            row.top);
  }
}

void TaskListView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The picture follows the list's height in a grown window.
  if (m_picture.height() != height()) m_picture = QImage(kPictureWidth, height(), QImage::Format_RGB32);
  updateScrollStrip();
}

void TaskListView::paintEvent(QPaintEvent*) {
  // Comes before the rows are drawn: the item count may have changed, and renderRows reads the
  // position this call may reset.
  updateScrollStrip();
  renderRows(m_picture);
  QPainter p(this);
  p.drawImage(0, 0, m_picture);
  // The keyboard works on the current row: the list shows when it has the focus.
  if (hasFocus() || (m_strip && m_strip->hasFocus())) {
    p.setPen(QPen(palette::kAccent, 2));
    p.setBrush(Qt::NoBrush);
    // The 2-pixel pen straddles the line, so an inset of 1 keeps the whole stroke inside the
    // widget.
    p.drawRect(QRectF(1, 1, width() - 2, height() - 2));
  }
}

// Keeps the flag and the cursor together; mouseReleaseEvent toggles by this flag.
void TaskListView::setHand(bool hand) {
  m_hand = hand;
  setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TaskListView::mousePressEvent(QMouseEvent* event) {
  // Focus moves before the conversion check, so a click still gives the list the focus during a
  // run.
  if (m_strip && m_strip->isVisible() && m_strip->isEnabled()) {
    m_strip->setFocus();
  } else {
    setFocus(Qt::MouseFocusReason);
  }
  if (conversionRunning()) return;
  const QPoint at = event->position().toPoint();
  const int row = rowAt(at.y(), scrollPosition(), m_items.count());
  if (row < 0) return;
  // Set before the signal, so that its receivers already find the new current row.
  m_items.setCurrentRow(row);
  update();
  emit rowChosen(row);
}

void TaskListView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  setHand(isOverCheckBox(at.x(), at.y(), scrollPosition(), m_items.count()));
}

void TaskListView::mouseReleaseEvent(QMouseEvent* event) {
  if (conversionRunning()) return;
  // The hand is decided by the last move; a release without one (a click
  // straight after the list appeared) still counts where it lands.
  const QPoint at = event->position().toPoint();
  setHand(isOverCheckBox(at.x(), at.y(), scrollPosition(), m_items.count()));
  // The toggle applies to the current row, which the press has set, and not to a row looked up
  // again here.
  TDVDItem* current = m_items.current();
  if (current && m_hand) {
    current->Checked = !current->Checked;
    update();
    emit checkToggled(m_items.currentRow());
  }
  // Comes last, so a right release over a check box reports the toggle before the menu request.
  if (event->button() == Qt::RightButton) emit menuRequested(event->globalPosition().toPoint());
}

// Qt sends press, release, double click, release, so the second press arrives only here. Away from
// the check box this is the one toggle; on it the two releases toggle too, and three toggles leave
// one net change.
void TaskListView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (conversionRunning()) return;
  const QPoint at = event->position().toPoint();
  const int row = rowAt(at.y(), scrollPosition(), m_items.count());
  if (row < 0) return;
  m_items.setCurrentRow(row);
  m_items.at(row)->Checked = !m_items.at(row)->Checked;
  update();
}

}  // namespace ferrowind
