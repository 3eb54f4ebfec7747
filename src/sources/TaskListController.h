#pragma once

#include "sources/AddVideoFiles.h"
#include "sources/PreviewSource.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QScrollArea;
class QWidget;

namespace ferrowind {

class TForm1;
class TaskListView;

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
  explicit TaskListController(TForm1* form);

  // Connects the main window's Add video, Clear and Edit buttons, found by
  // name, once they exist.
  void connectButtons();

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void chooseRow(int row);
  void afterAdding();
  void listBecameEmpty();
  void setListControlsEnabled(bool enabled);
  QAbstractButton* button(const char* name) const;
  void setLogoVisible(bool visible);
  QStringList runFileDialog();
  bool askRemoveDvd();

  TForm1* m_form;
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
