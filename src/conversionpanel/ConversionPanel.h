#pragma once

#include "media/batch/BatchRunner.h"
#include "conversion/BatchStatus.h"
#include "media/player/CompletionSound.h"
#include "media/transcode/FfmpegEncoderLookup.h"
#include "media/transcode/TFFEncoder.h"
#include "sources/ItemList.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QWidget;

namespace ferrowind {

class EnabledStates;
class ParameterPanel;
class ProfileMenu;
class TForm_wait;
class TVelButton;

// What the conversion controls work with: the window that holds them, the
// items, the output folder field, the timer that closes the window after a
// run, the wait window, the parameter panel the run reads its choices from,
// the profile menu (closed when a run starts), and the window's minimise and
// close buttons. The menu and those buttons stay enabled while a run
// disables the window.
struct ConversionParts {
  QWidget& window;
  ItemList& items;
  QLineEdit& outputFolderField;
  QTimer& closeTimer;
  TForm_wait& waitWindow;
  const ParameterPanel& parameters;
  ProfileMenu& profileMenu;
  QWidget& minimizeButton;
  QWidget& closeButton;
  QWidget& maximizeButton;
};

// The main window's conversion controls: Convert and Cancel, the status line,
// the output folder buttons, the completion menu and "Merge into one file".
// The run itself is the BatchRunner's; this class only shows it.
class ConversionPanel : public QObject {
  Q_OBJECT
 public:
  // What the rows a cancelled run did not finish show.
  inline static const QString kCancelledText = QStringLiteral("Cancelled");
  // Where each run reads the batch count, the priority and the sound: the
  // options dialog's values.
  using RunChoices = std::function<RunSettings()>;

  ConversionPanel(const ConversionParts& parts, RunChoices runChoices);
  ~ConversionPanel() override;

  TVelButton* RUN_Button = nullptr;
  TVelButton* cancel_Button = nullptr;
  QLabel* lblStatus = nullptr;
  // Shown while a batch runs: the whole queue's remaining time.
  QLabel* lblQueueTime = nullptr;
  TVelButton* VelButton1 = nullptr;  // choose the output folder
  TVelButton* VelButton2 = nullptr;  // open the output folder
  TVelButton* VelButton3 = nullptr;  // the completion menu
  QMenu* PopupMenu_done = nullptr;
  QCheckBox* Join_check = nullptr;
  // "Export batch as jobs…", on the Convert button's context menu.
  QAction* exportJobsAction = nullptr;

  bool mergeSetting() const { return m_merge; }
  // The file a row converts to if Convert is clicked now.
  QString plannedOutputFile(const TDVDItem& item) const;
  CompletionAction completionAction() const { return m_completionAction; }
  void setCompletionAction(CompletionAction action);
  BatchRunner& runner() { return *m_runner; }
  TFFEncoder& encoder() { return m_encoder; }
  CompletionSound& sound() { return m_sound; }

  // Convert and Cancel share one place: for this long after it changes role,
  // clicks on it are ignored, so a late click meant for the other role lands
  // on nothing.
  static constexpr int kRoleChangeGuardMs = 500;
  bool placeJustChangedRole() const;

  void RUN_ButtonClick();
  // Continues the batch the run before left unfinished: the list holds its
  // rows already; the run takes the recorded choices and skips what the run
  // before finished. The output folder and "Merge into one file" show them.
  void resumeRun(const BuildContext& recorded, int batchCountPosition);
  // The folder typed or pasted into the output field becomes the output
  // folder (made when the user agrees); false, with the stored folder back in
  // the field, when it cannot be used.
  bool commitOutputFolder();
  void cancel_ButtonClick();
  // Stops a running batch as Cancel does, whatever the place shows.
  void stopRun();
  void VelButton1Click();
  void VelButton2Click();
  void VelButton3Click();
  void Join_checkClick();
  // Asks for a job folder and writes the checked rows into it as jobs.
  void exportBatchAsJobs();
  // Writes the checked rows into `folder` as jobs that other machines run,
  // with the conversion choices of a click on Convert now, and says how it
  // went in a box. False when nothing was written.
  bool exportJobsTo(const QString& folder);

 signals:
  void completionActionChanged(ferrowind::CompletionAction action);
  // A run is about to start: the preview player stops, keeping its source.
  void runStarting();
  // The rows' progress or state changed.
  void rowsChanged();

 private:
  void runEnded(bool cancelled, const QString& lastOutput);
  void runCompletion(const QString& lastOutput);
  void openOutputFolder(const QString& lastOutput);
  void restoreControls();
  void showRunButton();
  void showCancelButton();

  BuildContext runContext() const;
  // Starts the runner with the wait window shown; false when nothing runs.
  bool startRun(const BuildContext& context, const RunSettings& run);

  ConversionParts m_parts;
  TFFEncoder m_encoder;
  FfmpegEncoderLookup m_lookup;
  std::unique_ptr<BatchRunner> m_runner;
  std::unique_ptr<EnabledStates> m_savedStates;
  CompletionSound m_sound;
  QActionGroup* m_doneGroup = nullptr;
  QElapsedTimer m_roleChanged;
  RunChoices m_runChoices;
  CompletionAction m_completionAction = CompletionAction::OpenFolder;
  bool m_merge = false;
  bool takeTypedOutputFolder();
  bool m_committingFolder = false;
};

}  // namespace ferrowind
