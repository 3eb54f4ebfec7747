/*
 * Joins the item list, its view, the buttons, the menu and the preview data, so that a change to
 * the rows reaches them together. Clicks, menu entries, keys and drops end in a few methods that
 * change the items, then the preview, then emit signals for the rest of the window. Adding lets
 * events run in between, so m_adding turns away a second add and other changes meanwhile. Rows
 * taken by Clear wait in m_cleared until they are restored or something else replaces them.
 */
#include "tasklist/TaskListController.h"

#include "tasklist/SkippedFilesNotice.h"

#include "controls/BusyState.h"
#include "controls/TForm_wait.h"
#include "sources/ItemList.h"
#include "common/Rounding.h"
#include "common/TimeText.h"
#include "skin/MainLayout.h"
#include "tasklist/TaskListLayout.h"
#include "tasklist/TaskListView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace ferrowind {

namespace {

struct FilterEntry {
  const char* label;
  const char* patterns;
};

// The order counts: kInitialFilter is an index into this table, so an entry inserted before the
// last one must move it too.
const FilterEntry kFilters[] = {
    {"AVI *.avi;*.avm;*.avs", "*.avi;*.avm;*.avs"},
    {"MPEG *.mpg;*.mpeg;*.m1v;*.mp2;*.DAT", "*.mpg;*.mpeg;*.m1v;*.mp2;*.DAT"},
    {"Windows Media *.wmv;*.wm;*.asf", "*.wmv;*.wm;*.asf"},
    {"DVD *.vob", "*.vob"},
    {"MicroSoft TV *.dvr-ms", "*.dvr-ms"},
    {"RealMedia *.rm;*.rmvb", "*.rm;*.rmvb"},
    {"Flash Video *.flv;*.swf", "*.flv;*.swf"},
    {"QuickTime *.mov", "*.mov"},
    {"Other Video Files *.mp4;*.3gp;*.mkv;*.ogm;*.ts;*.tp;*.ifo;*.nsv;*.m2ts;*.mts",
     "*.mp4;*.3gp;*.mkv;*.ogm;*.ts;*.tp;*.ifo;*.nsv;*.m2ts;*.mts"},
    {"Audio *.mp3;*.wav;*.mp2;*.aac;*.m4a;*.flac;*.ogg;*.oga;*.opus;*.wma;*.ac3",
     "*.mp3;*.wav;*.mp2;*.aac;*.m4a;*.flac;*.ogg;*.oga;*.opus;*.wma;*.ac3"},
    {"All Supported Files  *.AVI;*.AVM;*.ASF;*.WMV;*.AVS;*.FLV;*.SWF;*.MKV;*.MOV;*.3GP;*.MP4;"
     "*.MPG;*.MPEG;*.DAT;*.OGM;*.VOB;*.RM;*.RMVB;*.TS;*.TP;*.IFO;*.NSV;*.M2TS;*.MTS;"
     "*.MP3;*.WAV;*.MP2;*.AAC;*.M4A;*.FLAC;*.OGG;*.OGA;*.OPUS;*.WMA;*.AC3",
     "*.AVI;*.AVM;*.ASF;*.WMV;*.AVS;*.FLV;*.SWF;*.MKV;*.MOV;*.3GP;*.MP4;*.MPG;*.MPEG;*.DAT;*.OGM;"
     "*.VOB;*.RM;*.RMVB;*.TS;*.TP;*.IFO;*.NSV;*.M2TS;*.MTS;"
     "*.MP3;*.WAV;*.MP2;*.AAC;*.M4A;*.FLAC;*.OGG;*.OGA;*.OPUS;*.WMA;*.AC3"},
    {"All Files *.*", "*"},
};
constexpr int kInitialFilter = 11;  // "All Files *.*"

// The constructor finds these entries again by their exact text through menuEntry, so a text
// changed here must be changed there as well.
const char* const kMenuEntries[] = {"Edit", "Delete", "Select All", "Deselect All", "Clear"};

// The dialog reads "label (patterns)" with spaces between patterns; the label
// alone is shown.
QString dialogFilter(const FilterEntry& entry) {
  // The Flash entry, for example, becomes "Flash Video *.flv;*.swf (*.flv *.swf)".
  return QString::fromLatin1(entry.label) + QStringLiteral(" (") +
         QString::fromLatin1(entry.patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) +
         QStringLiteral(")");
}

// Gives an empty list for null data, for data without URLs and when no URL is local; the drag and
// drop code takes that as nothing to add.
QStringList localFiles(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

}  // namespace

QStringList TaskListController::fileDialogFilters() {
  QStringList filters;
  for (const FilterEntry& entry : kFilters) filters << dialogFilter(entry);
  return filters;
}

// Built by the same function as the full list, so the text matches its entry there when the dialog
// selects it.
QString TaskListController::initialFileDialogFilter() { return dialogFilter(kFilters[kInitialFilter]); }

// m_parts copies the struct but its members are references, so the window, items, buttons and the
// rest must outlive the controller. The window is also the QObject parent and deletes the
// controller.
TaskListController::TaskListController(const TaskListParts& parts, ConversionRunning conversionRunning,
                                       DvdTitleInput dvdTitleInput, TaskListView::OutputFileOf outputFileOf)
    : QObject(&parts.window), m_parts(parts), m_dvdTitleInput(std::move(dvdTitleInput)) {
  QWidget* form = &m_parts.window;
  m_view = new TaskListView(m_parts.items, std::move(conversionRunning), std::move(outputFileOf), form);

  m_strip = new QScrollArea(form);
  m_strip->setObjectName(QStringLiteral("TaskScroll"));
  m_strip->setGeometry(layout::kScrollStrip);
  m_strip->setFrameShape(QFrame::NoFrame);
  m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_strip->setFocusPolicy(Qt::StrongFocus);
  m_strip->verticalScrollBar()->setSingleStep(tasklist::kWheelStep);
  m_stripPanel = new QWidget;
  m_stripPanel->setObjectName(QStringLiteral("TaskScrollPanel"));
  // The panel shows nothing; its height is what gives the scroll bar its range, so one pixel of
  // width is enough.
  m_stripPanel->resize(1, tasklist::kListHeight);
  m_strip->setWidget(m_stripPanel);
  m_view->setScrollStrip(m_strip);

  m_skippedNotice = new SkippedFilesNotice(form);
  m_skippedNotice->setGeometry(kSkippedNoticePlace);
  m_undoNotice = new QPushButton(form);
  m_undoNotice->setObjectName(QStringLiteral("UndoClearNotice"));
  // Both notices share one place. The code hides one before it shows the other, so they do not
  // cover each other.
  m_undoNotice->setGeometry(kSkippedNoticePlace);
  m_undoNotice->setFlat(true);
  m_undoNotice->setCursor(Qt::PointingHandCursor);
  m_undoNotice->setStyleSheet(m_skippedNotice->styleSheet());
  m_undoNotice->setFont(m_skippedNotice->font());
  m_undoNotice->hide();
  connect(m_undoNotice, &QPushButton::clicked, this, &TaskListController::undoClear);
  // The shortcut stays active all the time; undoClear itself decides whether there is anything to
  // bring back.
  auto* undo = new QShortcut(QKeySequence::Undo, form);
  connect(undo, &QShortcut::activated, this, &TaskListController::undoClear);

  m_menu = new QMenu(form);
  m_menu->setObjectName(QStringLiteral("ListMenu"));
  for (const char* text : kMenuEntries) m_menu->addAction(QString::fromLatin1(text))->setEnabled(false);
  connect(menuEntry(QStringLiteral("Edit")), &QAction::triggered, this, &TaskListController::Edit_buttonClick);
  connect(menuEntry(QStringLiteral("Delete")), &QAction::triggered, this, &TaskListController::deleteCurrentRow);
  connect(menuEntry(QStringLiteral("Select All")), &QAction::triggered, this, [this] { setAllChecked(true); });
  connect(menuEntry(QStringLiteral("Deselect All")), &QAction::triggered, this,
          [this] { setAllChecked(false); });
  connect(menuEntry(QStringLiteral("Clear")), &QAction::triggered, this, &TaskListController::Clear_buttonClick);

  connect(m_view, &TaskListView::rowChosen, this, &TaskListController::chooseRow);
  connect(m_view, &TaskListView::checkToggled, this, [this] { emit convertEnabledChanged(true); });
  connect(m_view, &TaskListView::menuRequested, this, [this](const QPoint& at) { m_menu->popup(at); });

  form->setAcceptDrops(true);
  // One filter serves all five: the window for drops, the view and strip for keys, the viewport
  // and scroll bar for the wheel.
  form->installEventFilter(this);
  m_view->installEventFilter(this);
  m_strip->viewport()->installEventFilter(this);
  m_strip->verticalScrollBar()->installEventFilter(this);
  m_strip->installEventFilter(this);
  if (m_parts.items.isEmpty()) setLogoVisible(true);

  connect(&m_parts.addButton, &QAbstractButton::clicked, this, &TaskListController::ADD_ButtonClick);
  connect(&m_parts.clearButton, &QAbstractButton::clicked, this, &TaskListController::Clear_buttonClick);
  connect(&m_parts.editButton, &QAbstractButton::clicked, this, &TaskListController::Edit_buttonClick);
  m_parts.clearButton.setEnabled(!m_parts.items.isEmpty());
  m_parts.editButton.setEnabled(!m_parts.items.isEmpty());
}

QAction* TaskListController::menuEntry(const QString& text) const {
  for (QAction* action : m_menu->actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

void TaskListController::setLogoVisible(bool visible) {
  m_parts.logoPanel.setVisible(visible);
  if (visible) m_parts.logoPanel.raise();
}

void TaskListController::repaint() {
  // The strip is brought up to date with the row count first; update() only schedules the
  // painting, which comes later.
  m_view->updateScrollStrip();
  m_view->update();
}

bool TaskListController::listsDvdTitles() const {
  // The list can be empty while still in DVD mode, and then there is nothing to ask about.
  return m_parts.items.dvdMode() && !m_parts.items.isEmpty();
}

bool TaskListController::askRemoveDvd() {
  if (confirmRemoveDvd) return confirmRemoveDvd();
  return QMessageBox::question(&m_parts.window, QStringLiteral("Tip"),
                               QStringLiteral("If you want load video, you must remove current DVD title.\n"
                                              "Are you sure remove current DVD title?"),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QStringList TaskListController::runFileDialog() {
  QFileDialog dialog(&m_parts.window);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setSizeGripEnabled(true);
  dialog.setNameFilters(fileDialogFilters());
  dialog.selectNameFilter(initialFileDialogFilter());
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

void TaskListController::ADD_ButtonClick() {
  if (m_adding) return;
  // Asked before the file dialog opens, so that a No does not waste a choice of files.
  if (listsDvdTitles() && !askRemoveDvd()) return;
  const QStringList paths = chooseFiles ? chooseFiles() : runFileDialog();
  if (paths.isEmpty()) return;
  addFiles(paths);
}

void TaskListController::addFiles(const QStringList& paths) {
  if (m_adding || paths.isEmpty()) return;
  // Stays set until the busy block below has ended, because addVideoFiles is given a callback that
  // processes events, and a click or drop could otherwise start a second add inside the first.
  m_adding = true;
  ItemList& items = m_parts.items;
  int firstNewRow = 0;
  {
    // The inner block ends the busy state before afterAdding tests whether the strip is enabled.
    BusyState busy(&m_parts.window, &m_parts.waitWindow, {&m_parts.profileMenu});
    // Titles and files are not mixed: the titles go first, and the repaint is requested now so
    // that they do not stay on screen while files are read.
    if (items.dvdMode()) {
      items.clear();
      repaint();
    }
    items.setDvdMode(false);
    m_skippedNotice->hide();
    forgetClearedRows();
    // Counted after the titles are gone: three file rows give 3, a replaced DVD gives 0.
    firstNewRow = items.count();
    m_lastAdd = addVideoFiles(items, paths, m_parts.catalogue, m_parts.currentProfile,
                              [] { QCoreApplication::processEvents(); });
  }
  m_adding = false;
  m_skippedNotice->showFor(m_lastAdd.skipped);
  if (items.isEmpty()) {
    repaint();
    return;
  }
  // Also reached when every path was skipped but older rows remain; firstNewRow then equals the
  // row count, which tells receivers that nothing is new.
  afterAdding(firstNewRow);
}

void TaskListController::afterAdding(int firstNewRow) {
  ItemList& items = m_parts.items;
  TDVDItem* first = items.at(0);
  first->Checked = true;
  showFirstRow(first->SourcePath);
  // Emitted after showFirstRow, so receivers already find row 0 current and the preview filled.
  emit filesAdded(firstNewRow);
  if (m_strip->isVisible() && m_strip->isEnabled()) m_strip->setFocus();
}

void TaskListController::showLoadedTitles() {
  forgetClearedRows();
  if (m_parts.items.isEmpty()) return;
  m_skippedNotice->hide();
  showFirstRow(m_dvdTitleInput(*m_parts.items.at(0)));
}

// The list must hold at least one row, since row 0 is used without a check; both callers test for
// that. The preview is filled before the signals go out, so a receiver that reads preview() gets
// the new source.
void TaskListController::showFirstRow(const QString& pendingSource) {
  ItemList& items = m_parts.items;
  setLogoVisible(false);
  items.setCurrentRow(0);
  repaint();
  const TDVDItem* first = items.at(0);
  m_preview.PendingSource = pendingSource;
  m_preview.playEnabled = true;
  m_preview.pauseVisible = false;
  m_preview.totalTimeText = formatTimeText(first->DurationMicros);
  m_preview.storedLengthMicros = first->DurationMicros;
  emit totalTimeChanged(m_preview.totalTimeText);
  emit playerStopRequested();
  setListControlsEnabled(true);
}

void TaskListController::showEmptyList() {
  forgetClearedRows();
  emit playerStopRequested();
  listBecameEmpty();
  repaint();
}

// Keeps the buttons, the menu entries and Convert in step; the signal goes out even when the state
// does not change.
void TaskListController::setListControlsEnabled(bool enabled) {
  m_parts.clearButton.setEnabled(enabled);
  m_parts.editButton.setEnabled(enabled);
  emit convertEnabledChanged(enabled);
  for (QAction* action : m_menu->actions()) action->setEnabled(enabled);
}

// Does not move the list's current row itself: undoClear, showRestoredRows and handleListKey call
// setCurrentRow first. A row without an item is ignored.
void TaskListController::chooseRow(int row) {
  const ItemList& items = m_parts.items;
  const TDVDItem* item = items.at(row);
  if (!item) return;
  if (items.dvdMode()) {
    m_preview.PendingSource = m_dvdTitleInput(*item);
    // A title's length comes in seconds and is rounded to whole microseconds: 5400.5 becomes
    // 5400500000.
    const int64_t lengthMicros = roundToInt64(item->TitleInfo.TitleSeconds * 1000000.0);
    m_preview.storedLengthMicros = lengthMicros;
    m_preview.totalTimeText = formatTimeText(lengthMicros);
  } else {
    m_preview.PendingSource = item->SourcePath;
    m_preview.storedLengthMicros = item->DurationMicros;
    m_preview.totalTimeText = item->DurationText;
  }
  m_preview.playEnabled = true;
  m_preview.pauseVisible = false;
  emit totalTimeChanged(m_preview.totalTimeText);
  emit playerStopRequested();
  repaint();
  emit rowChosen(row);
}

// Leaves the repaint to the caller, and leaves m_cleared alone because Clear has just filled it.
void TaskListController::listBecameEmpty() {
  m_skippedNotice->hide();
  setLogoVisible(true);
  setListControlsEnabled(false);
  emit listEmptied();
}

void TaskListController::deleteCurrentRow() {
  // The player stops while the row it may be playing still exists.
  emit playerStopRequested();
  ItemList& items = m_parts.items;
  items.removeAt(items.currentRow());
  if (items.isEmpty()) listBecameEmpty();
  repaint();
}

void TaskListController::Clear_buttonClick() {
  emit playerStopRequested();
  ItemList& items = m_parts.items;
  const int rows = items.count();
  forgetClearedRows();
  // A single row is dropped for good; from two rows on they are kept for undo. Current row and
  // mode are read before takeAll empties the list.
  if (rows > 1) {
    m_cleared.currentRow = items.currentRow();
    m_cleared.dvdMode = items.dvdMode();
    m_cleared.items = items.takeAll();
  } else {
    items.clear();
  }
  listBecameEmpty();
  // Comes after listBecameEmpty, which raises the logo panel, so that the line ends up above it.
  if (canUndoClear()) {
    m_undoNotice->setText(QStringLiteral("%1 rows were cleared \u2014 click here or press Ctrl+Z to bring them back")
                              .arg(rows));
    m_undoNotice->show();
    m_undoNotice->raise();
  }
  repaint();
}

void TaskListController::forgetClearedRows() {
  m_cleared = ClearedRows{};
  m_undoNotice->hide();
}

void TaskListController::undoClear() {
  ItemList& items = m_parts.items;
  // Rows come back only into an empty list, so they never mix with newer ones, and not while files
  // are added or a conversion runs.
  if (!canUndoClear() || !items.isEmpty() || m_adding || m_view->conversionRunning()) return;
  // Moved out first, because forgetClearedRows resets m_cleared and would destroy the rows.
  ClearedRows cleared = std::move(m_cleared);
  forgetClearedRows();
  // The mode must be set before chooseRow, which picks the title or the file source by it.
  items.setDvdMode(cleared.dvdMode);
  for (auto& item : cleared.items) items.add(std::move(item));
  // With no current row at the time of Clear, -1 becomes row 0.
  const int current = std::max(0, cleared.currentRow);
  items.setCurrentRow(current);
  setLogoVisible(false);
  setListControlsEnabled(true);
  emit rowsRestored();
  chooseRow(current);
}

// Takes ownership of the rows. When the call is refused, for no rows, a running add or a running
// conversion, the present list stays and the passed rows are destroyed.
void TaskListController::showRestoredRows(std::vector<std::unique_ptr<TDVDItem>> rows, bool dvdMode) {
  ItemList& items = m_parts.items;
  if (rows.empty() || m_adding || m_view->conversionRunning()) return;
  forgetClearedRows();
  m_skippedNotice->hide();
  emit playerStopRequested();
  items.clear();
  items.setDvdMode(dvdMode);
  for (auto& row : rows) items.add(std::move(row));
  items.setCurrentRow(0);
  setLogoVisible(false);
  setListControlsEnabled(true);
  emit rowsRestored();
  chooseRow(0);
}

void TaskListController::Edit_buttonClick() {
  // Checked first so that the window does not vanish and return when nobody would open an editor.
  const bool editorConnected = isSignalConnected(QMetaMethod::fromSignal(&TaskListController::clipEditorRequested));
  if (m_parts.items.isEmpty() || !editorConnected) return;
  m_parts.window.hide();
  // A directly connected receiver runs inside this emit, so the window returns only after the
  // editor closes; a queued connection would show it at once.
  emit clipEditorRequested();
  m_parts.window.show();
  emit convertEnabledChanged(true);
}

void TaskListController::setAllChecked(bool checked) {
  for (auto& item : m_parts.items) item->Checked = checked;
  repaint();
}

// False hands the key on to the watched widget, true swallows it. Nothing is handled while the
// list is empty, files are added or a conversion runs.
bool TaskListController::handleListKey(const QKeyEvent& key) {
  ItemList& items = m_parts.items;
  if (items.isEmpty() || m_adding || m_view->conversionRunning()) return false;
  // Has to precede the modifier test, which would reject Ctrl+A.
  if (key.matches(QKeySequence::SelectAll)) {
    setAllChecked(true);
    emit convertEnabledChanged(true);
    return true;
  }
  // The keypad flag is let through so that the keypad's arrows and Delete work; Shift+Delete, for
  // one, is not handled.
  if (key.modifiers() & ~Qt::KeypadModifier) return false;
  switch (key.key()) {
    case Qt::Key_Delete:
      deleteCurrentRow();
      return true;
    case Qt::Key_Space:
      if (TDVDItem* current = items.current()) {
        current->Checked = !current->Checked;
        repaint();
        emit convertEnabledChanged(true);
      }
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const int row = items.currentRow() + (key.key() == Qt::Key_Up ? -1 : 1);
      // At either end the key is still swallowed, so the scroll area does not act on it: Up on row
      // 0 gives -1 and changes nothing.
      if (row < 0 || row >= items.count()) return true;
      items.setCurrentRow(row);
      m_view->scrollToRow(row);
      chooseRow(row);
      return true;
    }
    default:
      return false;
  }
}

bool TaskListController::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (watched == m_view || watched == m_strip) return handleListKey(*static_cast<QKeyEvent*>(event));
      return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      if (watched == m_strip) m_view->update();
      return false;
    case QEvent::Wheel: {
      const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
      if (delta == 0) return false;
      // One fixed step for each event, whatever its size: 120 and 240 both move up by kWheelStep.
      // The sign flips because a positive delta means turning away from the user.
      m_view->scrollBy(delta > 0 ? -tasklist::kWheelStep : tasklist::kWheelStep);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (watched == &m_parts.window) {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves the two.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!m_adding && m_parts.window.isEnabled() && !localFiles(drag->mimeData()).isEmpty()) {
          drag->acceptProposedAction();
          return true;
        }
      }
      return false;
    case QEvent::Drop:
      if (watched == &m_parts.window) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = localFiles(drop->mimeData());
        if (paths.isEmpty() || m_adding) return false;
        drop->acceptProposedAction();
        // The file manager waits for the drop to finish; adding runs after it.
        QMetaObject::invokeMethod(this, [this, paths] {
          // The question is modal, so it too waits until the drop has ended. The paths were copied
          // because the event's data does not last that long, and addFiles tests m_adding again in
          // case another add began meanwhile.
          if (listsDvdTitles() && !askRemoveDvd()) return;
          addFiles(paths);
        }, Qt::QueuedConnection);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace ferrowind
