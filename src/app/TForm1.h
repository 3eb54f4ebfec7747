#pragma once

#include "controls/AnchoredChildren.h"
#include "controls/WindowShape.h"
#include "conversion/UnfinishedBatch.h"
#include "profiles/TFormat.h"
#include "sources/ItemList.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QSizeGrip;

namespace ferrowind {

class TVelButton;
class TForm_about;
class TForm_wait;
class WindowDragger;
class TaskListController;
class ProfileUi;
class ConversionPanel;
class TForm_option;
class PreviewPanel;
class DvdLoadController;
class StreamChoiceControls;
class TrackChoiceControls;
class TForm_EDIT;

// Why start-up failed: the number shown in "Initialization failed, please
// reinstall! Code=...".
enum class StartupFailure { None, DvdPlugIn, FfmpegLibraries, PlayerEngine, Catalogue, EditorEngine, OldFilmClip };
QString startupFailureCode(StartupFailure failure);   // "001", "002", "002-1", "003", "004", "005"
QString startupFailureMessage(StartupFailure failure);

// The main window. It owns the source items, the profile catalogue and the
// current profile, creates the task list, the profile controls and the
// conversion controls on itself with references to what each works with, and
// connects their signals.
class TForm1 : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 877;
  static constexpr int kCompactHeight = 516;
  static constexpr int kExpandedHeight = 680;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The creation steps that can fail: media engines, DVD plug-in, settings,
  // catalogue, default profile and output folder. Stops at the first failure.
  StartupFailure FormCreate();

  // A second start asked this instance to come forward.
  void activateFromSecondInstance(const QString& executablePath);

  ItemList& items() { return m_items; }
  // The wait window of long operations, centred over this window.
  TForm_wait& waitWindow() const { return *m_waitWindow; }
  // The about window the information menu opens.
  TForm_about& aboutWindow() const { return *m_aboutWindow; }
  const std::vector<TFormat>& catalogue() const { return m_catalogue; }
  int currentProfile() const { return m_currentProfile; }
  TaskListController* taskList() const { return m_taskList; }
  // Profile bar, profile menu and parameter panel.
  ProfileUi* profileUi() const { return m_profileUi; }
  // Convert, Cancel, the output folder buttons, merge and the completion menu.
  ConversionPanel* conversion() const { return m_conversion; }
  // The options dialog the Options button shows; runs read their choices from it.
  TForm_option& optionWindow() const { return *m_optionWindow; }
  // The Display panel, the play controls and the snapshot controls.
  PreviewPanel* preview() const { return m_preview; }
  // The DVD button, the DVD source menu and loading a DVD's titles.
  DvdLoadController* dvdLoad() const { return m_dvdLoad; }
  // The subtitle, audio language and deinterlace choices of the current row.
  StreamChoiceControls* streamChoices() const { return m_streamChoices; }
  TrackChoiceControls* trackChoices() const { return m_trackChoices; }
  // The clip editor the Edit button and the list's "Edit" entry open.
  TForm_EDIT& editWindow() const { return *m_editWindow; }
  bool isExpanded() const;

  // Work for the destructor, run in the order added while the items still
  // exist: what works on the items (the conversion's workers) stops first.
  void addTeardownStep(std::function<void()> step);

  // Backgrounds: compact (shown at start) and expanded (hidden at start).
  QLabel* MAIN_BACK = nullptr;
  QLabel* MAIN_BACK2 = nullptr;
  // Top row of image buttons.
  TVelButton* DVD_Button = nullptr;
  TVelButton* select_Button = nullptr;
  TVelButton* ADD_Button = nullptr;
  TVelButton* Clear_button = nullptr;
  TVelButton* Edit_button = nullptr;
  TVelButton* Option_Button = nullptr;
  TVelButton* Info_Button = nullptr;
  // Title-bar buttons and the expand/collapse bar.
  TVelButton* maximize_button = nullptr;
  TVelButton* minimize_button = nullptr;
  TVelButton* close_button = nullptr;
  TVelButton* Expand_Button = nullptr;
  // The empty-list picture, covering preview and list until sources exist.
  QLabel* LOGO_panel = nullptr;
  QLineEdit* EDIT1 = nullptr;

  QMenu* Info_Menu = nullptr;
  QAction* HelpContent1 = nullptr;
  QAction* EmailSupport1 = nullptr;
  QAction* ProductInfo1 = nullptr;
  QAction* CheckLatestVersion1 = nullptr;
  QAction* About1 = nullptr;

  // Asked at start when the output folder holds the journal of a batch that
  // a kill, a crash or a power cut stopped.
  inline static const QString kResumeQuestion = QStringLiteral("The last conversion did not finish. Resume it?");
  // Offers the unfinished batch of the output folder, if there is one: Yes
  // restores its list and continues it, No removes what it left unfinished,
  // Escape leaves it for the next start.
  void offerUnfinishedBatch();
  // Yes: the batch's rows (probed again) replace the list, the panel shows
  // its choices, and the run continues it, skipping what was finished.
  void resumeBatch(RecordedBatch batch);

  // Asked when the window closes while a conversion runs.
  inline static const QString kQuitWhileRunningQuestion =
      QStringLiteral("A conversion is running. Stop it and quit?");

  // Closes the main window once when it fires (completion actions).
  QTimer close_timer;

 signals:
  // The automatic update check is due (first show on a counted start day).
  void updateCheckDue();
  // "Check Latest Version": the update check runs now.
  void latestVersionCheckRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void createFrameControls();
  void createInfoMenu();
  void createParts();
  void connectParts();
  // The preview takes the current row's source from the task list.
  void showCurrentSourceInPreview();
  // The DVD button names the chosen source, or says "Load DVD" before one is chosen.
  void showDvdSourceCaption(const QString& caption);
  void FormShow();
  void centreOnScreen();
  // The stored size and place, or the centre of the screen when none suits.
  void restorePlace();
  // The height of the look shown (compact or expanded) and the room beyond it.
  int baseHeight() const;
  layout::Growth growth() const;
  // The background drawn for the size and the controls moved to their places.
  void layOutForSize();
  // The expand bar as wide as the window, pointing the way it opens.
  void drawExpandBar();
  void Expand_ButtonClick();
  void Option_ButtonClick();
  void Info_ButtonClick();
  void HelpContent1Click();
  void EmailSupport1Click();
  void ProductInfo1Click();
  void CheckLatestVersion1Click();
  void About1Click();
  void close_timerTimer();

  std::unique_ptr<TForm_wait> m_waitWindow;
  std::unique_ptr<TForm_about> m_aboutWindow;
  std::unique_ptr<TForm_EDIT> m_editWindow;
  ItemList m_items;
  TaskListController* m_taskList = nullptr;
  ProfileUi* m_profileUi = nullptr;
  ConversionPanel* m_conversion = nullptr;
  TForm_option* m_optionWindow = nullptr;
  PreviewPanel* m_preview = nullptr;
  DvdLoadController* m_dvdLoad = nullptr;
  StreamChoiceControls* m_streamChoices = nullptr;
  TrackChoiceControls* m_trackChoices = nullptr;
  std::vector<TFormat> m_catalogue;
  int m_currentProfile = 0;
  bool m_firstShow = true;
  bool m_placed = false;
  WindowDragger* m_dragger = nullptr;
  QSizeGrip* m_sizeGrip = nullptr;
  AnchoredChildren m_anchored;
  std::vector<std::function<void()>> m_teardownSteps;
};

}  // namespace ferrowind
