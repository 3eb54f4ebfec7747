#pragma once

#include "addvideo/AddVideoFiles.h"
#include "tasklist/PreviewSource.h"

#include <QObject>
#include <QStringList>
#include <functional>

#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QScrollArea;
class QWidget;

namespace ferrowind {

class ItemList;
class TForm_wait;
class TaskListView;
struct TFormat;

// What the task list works with in its window: the window itself (parent of
// the list, drop target, hidden while the clip editor runs), the items, the
// catalogue with the current profile, the list's buttons and the empty-list
// picture.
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
};

// The parts of the main window that other subsystems supply later (parameter
// panel, preview player, stream controls, clip editor). Each is optional; an
// empty one does nothing.
struct TaskListHooks {
  std::function<void()> fillParameterCombos;        // from the current profile and row 0
  std::function<void(bool)> setParameterControlsEnabled;
  std::function<void()> resetStreamControlsForFiles;
  std::function<void(int)> streamControlsFollowRow;
  std::function<void()> stopPlayer;
  std::function<void()> openClipEditor;
  std::function<QString(int)> dvdInputForRow;       // a title's "opendvd:" input
  std::function<bool()> conversionRunning;
};

// The task list of the main window with everything that changes it: adding
// files (chosen or dropped), the list menu, Delete and Clear, and the state
// the preview takes from the current row.
class TaskListController : public QObject {
  Q_OBJECT
 public:
  explicit TaskListController(const TaskListParts& parts);

  TaskListView* view() const { return m_view; }
  QScrollArea* scrollStrip() const { return m_strip; }
  QMenu* listMenu() const { return m_menu; }
  QAction* menuEntry(const QString& text) const;
  const PreviewSource& preview() const { return m_preview; }
  TaskListHooks& hooks() { return m_hooks; }
  const AddFilesResult& lastAdd() const { return m_lastAdd; }

  // The file dialog; tests put their own chooser here.
  std::function<QStringList()> chooseFiles;
  // "remove the current DVD titles?"; true for Yes.
  std::function<bool()> confirmRemoveDvd;

  // The Add video button.
  void ADD_ButtonClick();
  // Adds files as chosen files are added (dropped files come here too).
  void addFiles(const QStringList& paths);
  void Clear_buttonClick();
  void Edit_buttonClick();
  void deleteCurrentRow();
  void setAllChecked(bool checked);
  void repaint();

  // The eleven filter entries of the file dialog and the one it opens on.
  static QStringList fileDialogFilters();
  static QString initialFileDialogFilter();

 signals:
  // Convert becomes possible (true) or impossible (false): a row was checked,
  // the list filled or emptied, the clip editor closed.
  void convertEnabledChanged(bool enabled);
  // The current source's length as the preview's total-time text.
  void totalTimeChanged(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void chooseRow(int row);
  void afterAdding();
  void listBecameEmpty();
  void setListControlsEnabled(bool enabled);
  void setLogoVisible(bool visible);
  QStringList runFileDialog();
  bool askRemoveDvd();

  TaskListParts m_parts;
  TaskListView* m_view = nullptr;
  QScrollArea* m_strip = nullptr;
  QWidget* m_stripPanel = nullptr;
  QMenu* m_menu = nullptr;
  PreviewSource m_preview;
  TaskListHooks m_hooks;
  AddFilesResult m_lastAdd;
  bool m_adding = false;
};

}  // namespace ferrowind
