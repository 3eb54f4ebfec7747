#pragma once

#include "media/addvideo/AddVideoFiles.h"
#include "tasklist/PreviewSource.h"
#include "tasklist/TaskListView.h"

#include <QObject>
#include <QRect>
#include <QStringList>
#include <functional>

#include <vector>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QMenu;
class QPushButton;
class QScrollArea;
class QWidget;

namespace ferrowind {

class ItemList;
class SkippedFilesNotice;
class TForm_wait;
struct TDVDItem;
struct TFormat;

// What the task list works with in its window: the window itself (parent of
// the list, drop target, hidden while an editor runs from the Edit button),
// the items, the catalogue with the current profile, the list's buttons, the
// empty-list picture, the wait window, and the profile menu, which stays
// enabled while files are added.
struct TaskListParts {
  QWidget& window;
  ItemList& items;
  const std::vector<TFormat>& catalogue;
  const int& currentProfile;
  QAbstractButton& addButton;
  QAbstractButton& clearButton;
  QAbstractButton& editButton;
  QWidget& logoPanel;
  TForm_wait& waitWindow;
  const QWidget& profileMenu;
};

// True while a conversion runs: rows can then be neither chosen nor checked.
using ConversionRunning = std::function<bool()>;
// The input the preview opens for a DVD title ("opendvd:...").
using DvdTitleInput = std::function<QString(const TDVDItem& title)>;

// The task list of the main window with everything that changes it: adding
// files (chosen or dropped), the list menu, Delete and Clear, and the state
// the preview takes from the current row.
class TaskListController : public QObject {
  Q_OBJECT
 public:
  TaskListController(const TaskListParts& parts, ConversionRunning conversionRunning, DvdTitleInput dvdTitleInput,
                     TaskListView::OutputFileOf outputFileOf);

  TaskListView* view() const { return m_view; }
  QScrollArea* scrollStrip() const { return m_strip; }
  QMenu* listMenu() const { return m_menu; }
  QAction* menuEntry(const QString& text) const;
  const PreviewSource& preview() const { return m_preview; }
  const AddFilesResult& lastAdd() const { return m_lastAdd; }
  // The line under the list that tells which files the last add left out.
  SkippedFilesNotice* skippedNotice() const { return m_skippedNotice; }
  // The line that offers to bring back the rows Clear removed.
  QPushButton* undoNotice() const { return m_undoNotice; }
  static constexpr QRect kSkippedNoticePlace{315, 378, 530, 18};

  // The file dialog; tests put their own chooser here.
  std::function<QStringList()> chooseFiles;
  // "remove the current DVD titles?"; true for Yes.
  std::function<bool()> confirmRemoveDvd;

  // The Add video button.
  void ADD_ButtonClick();
  // Adds files as chosen files are added (dropped files come here too).
  void addFiles(const QStringList& paths);
  // Clear; more than one row can be brought back by the undo line or
  // Ctrl+Z until something is added.
  void Clear_buttonClick();
  bool canUndoClear() const { return !m_cleared.items.empty(); }
  void undoClear();
  void Edit_buttonClick();
  void deleteCurrentRow();
  // Makes the row current as a press on it does: the preview takes its
  // source and the list repaints.
  void chooseRow(int row);
  void setAllChecked(bool checked);
  void repaint();
  // A DVD's titles replaced the list: row 0 becomes current and the preview
  // takes its title, as after adding files.
  void showLoadedTitles();
  // The list was emptied from outside (a DVD load that listed nothing).
  void showEmptyList();
  // The rows of a batch read back from its journal replace the list; row 0
  // becomes current, as after an undo of Clear.
  void showRestoredRows(std::vector<std::unique_ptr<TDVDItem>> rows, bool dvdMode);

  // The filter entries of the file dialog and the one it opens on.
  static QStringList fileDialogFilters();
  static QString initialFileDialogFilter();

 signals:
  // Convert becomes possible (true) or impossible (false): a row was checked,
  // the list filled or emptied, the Edit button's editor closed.
  void convertEnabledChanged(bool enabled);
  // The current source's length as the preview's total-time text.
  void totalTimeChanged(const QString& text);
  // The preview player stops as by its Stop button: the current row's source
  // changed or rows went away.
  void playerStopRequested();
  // Adding files ended with rows listed; row 0 is current and checked. The
  // rows from `firstNewRow` on are the ones just added.
  void filesAdded(int firstNewRow);
  // A press made this row current (after the preview took its source).
  void rowChosen(int row);
  // Delete or Clear emptied the list.
  void listEmptied();
  // The Edit button with rows listed: the receiver runs the clip editor
  // modally while the main window is hidden, and Convert becomes possible
  // afterwards. Without a receiver the button does nothing.
  void clipEditorRequested();
  // The rows Clear removed came back; row `currentRow` is current again.
  void rowsRestored();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Delete, Space, Ctrl+A and the arrows on the list; true when handled.
  bool handleListKey(const QKeyEvent& key);
  void afterAdding(int firstNewRow);
  // Row 0 becomes current with this source for the preview, and the list's
  // controls are enabled: the end of adding files or loading titles.
  void showFirstRow(const QString& pendingSource);
  void listBecameEmpty();
  void forgetClearedRows();
  void setListControlsEnabled(bool enabled);
  void setLogoVisible(bool visible);
  QStringList runFileDialog();
  // Titles are listed: adding files would remove them, so it asks first.
  bool listsDvdTitles() const;
  bool askRemoveDvd();

  TaskListParts m_parts;
  DvdTitleInput m_dvdTitleInput;
  TaskListView* m_view = nullptr;
  QScrollArea* m_strip = nullptr;
  QWidget* m_stripPanel = nullptr;
  QMenu* m_menu = nullptr;
  SkippedFilesNotice* m_skippedNotice = nullptr;
  PreviewSource m_preview;
  AddFilesResult m_lastAdd;
  struct ClearedRows {
    std::vector<std::unique_ptr<TDVDItem>> items;
    int currentRow = -1;
    bool dvdMode = false;
  };
  ClearedRows m_cleared;
  QPushButton* m_undoNotice = nullptr;
  bool m_adding = false;
};

}  // namespace ferrowind
