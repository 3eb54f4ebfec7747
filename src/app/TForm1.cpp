/*
 * Builds the main window and carries signals between its parts: the task list, DVD loading, the
 * preview, the profiles and the conversion, which are handed the same item list, catalogue and
 * current profile. The constructor makes the controls, then the parts that take them, then the
 * connections. FormCreate() then loads the libraries, the catalogue and the settings, and has to
 * succeed before the window is shown. Whether the window is expanded is read from which background
 * is visible, and size changes end in layOutForSize(), which works from the places the constructor
 * captured.
 */
#include "app/TForm1.h"

#include "app/ProductLinks.h"
#include "app/TForm_about.h"
#include "app/WindowPlace.h"
#include "common/ProgramLayout.h"
#include "controls/DesktopOpen.h"
#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "controls/WindowDragger.h"
#include "conversionpanel/ConversionPanel.h"
#include "dvdtitles/DvdInputText.h"
#include "dvdwindows/DvdLoadController.h"
#include "dvdwindows/StreamChoiceControls.h"
#include "dvdwindows/TrackChoiceControls.h"
#include "editor/TForm_EDIT.h"
#include "media/addvideo/RecordedItems.h"
#include "media/batch/BatchJournal.h"
#include "media/dvd/DVDPlugIn.h"
#include "media/dvd/OpticalDrives.h"
#include "media/player/DvdPlayerInput.h"
#include "media/player/PlayerEngine.h"
#include "media/probe/OldFilmClip.h"
#include "media/transcode/MediaLoader.h"
#include "options/TForm_option.h"
#include "preview/PreviewPanel.h"
#include "profilemenu/ParameterPanel.h"
#include "profilemenu/ProfileMenu.h"
#include "profilemenu/ProfileUi.h"
#include "profiles/FormatCatalogue.h"
#include "settings/AppSettings.h"
#include "skin/MainLayout.h"
#include "skin/SkinArt.h"
#include "startup/StartDayCounter.h"
#include "tasklist/TaskListController.h"

#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSizeGrip>

#include <array>

namespace ferrowind {

// The numbers do not follow the order of loading: FormCreate() tries the FFmpeg libraries (002)
// and the player (002-1) before the DVD plug-in (001). None gives an empty string.
QString startupFailureCode(StartupFailure failure) {
  switch (failure) {
    case StartupFailure::DvdPlugIn: return QStringLiteral("001");
    case StartupFailure::FfmpegLibraries: return QStringLiteral("002");
    case StartupFailure::PlayerEngine: return QStringLiteral("002-1");
    case StartupFailure::Catalogue: return QStringLiteral("003");
    case StartupFailure::EditorEngine: return QStringLiteral("004");
    case StartupFailure::OldFilmClip: return QStringLiteral("005");
    case StartupFailure::None: break;
  }
  return QString();
}

// A catalogue that cannot be loaded gives a text ending in "Code=003".
QString startupFailureMessage(StartupFailure failure) {
  return QStringLiteral("Initialization failed, please reinstall! Code=") + startupFailureCode(failure);
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Ferrowind"));
  setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
  setMinimumSize(kWidth, kCompactHeight);
  resize(kWidth, kCompactHeight);
  // Made first because the clip editor and the parts in createParts() are handed this window.
  // createParts() also takes buttons from createFrameControls(), and connectParts() uses the parts
  // without testing them, so these calls cannot change places.
  m_waitWindow = std::make_unique<TForm_wait>();
  m_waitWindow->setMainWindow(this);
  m_aboutWindow = std::make_unique<TForm_about>();
  m_editWindow = std::make_unique<TForm_EDIT>(m_items, *m_waitWindow);
  createFrameControls();
  createInfoMenu();
  createParts();
  connectParts();
  // Every control is at its base place now; a grown window moves them from there.
  m_anchored.capture(*this, {MAIN_BACK, MAIN_BACK2, m_sizeGrip});
  close_timer.setObjectName(QStringLiteral("close_timer"));
  connect(&close_timer, &QTimer::timeout, this, &TForm1::close_timerTimer);
}

void TForm1::createFrameControls() {
  // The backgrounds come first so that every later control lies above them.
  MAIN_BACK = new QLabel(this);
  MAIN_BACK->setObjectName(QStringLiteral("MAIN_BACK"));
  MAIN_BACK->setGeometry(0, 0, kWidth, kCompactHeight);
  MAIN_BACK->setPixmap(skin::mainBackground(skin::MainLook::Compact));
  MAIN_BACK2 = new QLabel(this);
  MAIN_BACK2->setObjectName(QStringLiteral("MAIN_BACK2"));
  MAIN_BACK2->setGeometry(0, 0, kWidth, kExpandedHeight);
  MAIN_BACK2->setPixmap(skin::mainBackground(skin::MainLook::Expanded));
  MAIN_BACK2->hide();
  // Both backgrounds are watched, since either one can be the visible one.
  m_dragger = new WindowDragger(this);
  m_dragger->setResizable(true);
  m_dragger->watch(MAIN_BACK);
  m_dragger->watch(MAIN_BACK2);

  auto makeButton = [this](const char* name, const QPixmap& strip, const QPoint& at) {
    auto* button = new TVelButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setPicture(strip);
    button->move(at);
    return button;
  };
  // Slot i receives the button described by layout::kToolButtons[i], so the two orders must agree.
  // A new entry in that table needs a slot here too, or the loop runs past the seven.
  // showDvdSourceCaption() relies on entry 0 belonging to DVD_Button.
  std::array<TVelButton**, 7> toolSlots{&DVD_Button, &select_Button, &ADD_Button, &Clear_button,
                                        &Edit_button, &Option_Button, &Info_Button};
  for (std::size_t i = 0; i < layout::kToolButtons.size(); ++i) {
    const layout::ToolButtonPlace& place = layout::kToolButtons[i];
    *toolSlots[i] = makeButton(place.name,
                               skin::toolButtonStrip(place.icon, QString::fromLatin1(place.caption),
                                                     place.geometry.size()),
                               place.geometry.topLeft());
  }
  // Nothing to clear or edit before sources are added.
  Clear_button->setEnabled(false);
  Edit_button->setEnabled(false);

  maximize_button = makeButton("maximize_button", skin::maximiseButtonStrip(layout::kMaximiseButton.size(), false),
                               layout::kMaximiseButton.topLeft());
  minimize_button = makeButton("minimize_button", skin::minimiseButtonStrip(layout::kMinimiseButton.size()),
                               layout::kMinimiseButton.topLeft());
  close_button = makeButton("close_button", skin::closeButtonStrip(layout::kCloseButton.size()),
                            layout::kCloseButton.topLeft());
  Expand_Button = makeButton("Expand_Button", skin::expandBarStrip(layout::kExpandBar.size(), skin::ExpandDirection::Down),
                             layout::kExpandBar.topLeft());
  connect(minimize_button, &TVelButton::clicked, this, &QWidget::showMinimized);
  // Just the window state changes here. changeEvent() swaps the picture and the tooltip, so they
  // also follow a change that did not come from this button.
  connect(maximize_button, &TVelButton::clicked, this, [this] {
    if (isMaximized()) {
      showNormal();
    } else {
      showMaximized();
    }
  });
  // Goes through closeEvent(), which asks first while a conversion is running.
  connect(close_button, &TVelButton::clicked, this, &QWidget::close);
  connect(Expand_Button, &TVelButton::clicked, this, &TForm1::Expand_ButtonClick);
  connect(Info_Button, &TVelButton::clicked, this, &TForm1::Info_ButtonClick);
  connect(Option_Button, &TVelButton::clicked, this, &TForm1::Option_ButtonClick);

  LOGO_panel = new QLabel(this);
  LOGO_panel->setObjectName(QStringLiteral("LOGO_panel"));
  LOGO_panel->setGeometry(layout::kEmptyListPanel);
  LOGO_panel->setPixmap(skin::emptyListPicture(layout::kEmptyListPanel.size()));

  EDIT1 = new QLineEdit(this);
  EDIT1->setObjectName(QStringLiteral("EDIT1"));
  // Typed or pasted folders count as chosen ones once the field is left.
  EDIT1->setReadOnly(false);
  EDIT1->setToolTip(QStringLiteral("The folder the converted files go to: type or paste one, or choose it with \"...\""));
  EDIT1->setGeometry(layout::kOutputFolder);
  EDIT1->setFont(skin::skinFont(12, false));

  // A frameless window has no border to drag, hence the grip. layOutForSize() moves it to the
  // bottom right corner of the grown window.
  m_sizeGrip = new QSizeGrip(this);
  m_sizeGrip->setObjectName(QStringLiteral("SizeGrip"));
  m_sizeGrip->setGeometry(layout::kSizeGrip);
  m_sizeGrip->setToolTip(QStringLiteral("Drag to resize the window"));

  // The icon-only buttons say what they do.
  ADD_Button->setToolTip(QStringLiteral("Add video or sound files"));
  Clear_button->setToolTip(QStringLiteral("Remove every row from the list"));
  Edit_button->setToolTip(QStringLiteral("Trim, crop and add effects to the current row"));
  Option_Button->setToolTip(QStringLiteral("Options"));
  select_Button->setToolTip(QStringLiteral("Choose the DVD source: a drive, a DVD folder or an ISO file"));
  Info_Button->setToolTip(QStringLiteral("Help, support and version"));
  maximize_button->setToolTip(QStringLiteral("Maximize"));
  minimize_button->setToolTip(QStringLiteral("Minimize"));
  close_button->setToolTip(QStringLiteral("Close"));
  Expand_Button->setToolTip(QStringLiteral("More settings"));
}

void TForm1::createInfoMenu() {
  Info_Menu = new QMenu(this);
  Info_Menu->setObjectName(QStringLiteral("Info_Menu"));
  Info_Menu->setFont(skin::skinFont(12, false));
  // Takes a handler without parameters, so the checked state that triggered() carries is dropped.
  auto add = [this](const char* name, const QString& text, void (TForm1::*handler)()) {
    QAction* action = Info_Menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  HelpContent1 = add("HelpContent1", QStringLiteral("Help Content"), &TForm1::HelpContent1Click);
  EmailSupport1 = add("EmailSupport1", QStringLiteral("Email Support"), &TForm1::EmailSupport1Click);
  ProductInfo1 = add("ProductInfo1", QStringLiteral("Product Info"), &TForm1::ProductInfo1Click);
  CheckLatestVersion1 = add("CheckLatestVersion1", QStringLiteral("Check Latest Version"),
                            &TForm1::CheckLatestVersion1Click);
  Info_Menu->addSeparator();
  About1 = add("About1", QStringLiteral("About"), &TForm1::About1Click);
}

TForm1::~TForm1() {
  // The steps run in the order they were added, while the members they reach are still alive, and
  // the rows go after them. With the steps from createParts() the encoder stops first, then the
  // preview shuts down, then the list is emptied.
  for (const auto& step : m_teardownSteps) step();
  m_items.clear();
}

// A step runs at the start of the destructor, so whatever it captures has to live until then.
void TForm1::addTeardownStep(std::function<void()> step) {
  m_teardownSteps.push_back(std::move(step));
}

void TForm1::createParts() {
  // The menu comes before the list, which leaves it enabled while files are
  // added; it raises itself over the list when it opens.
  auto* profileMenu = new ProfileMenu(this);
  // The loader comes before the preview and the task list, whose callbacks ask it for the source
  // path. They ask at each call, so they see the source that is loaded at that moment and not the
  // one at construction.
  m_dvdLoad = new DvdLoadController(DvdLoadParts{*this, m_items, m_catalogue, m_currentProfile, *m_waitWindow,
                                                 *profileMenu, *DVD_Button, *select_Button});
  // The preview comes before the list, whose empty-list picture covers it.
  m_preview = new PreviewPanel(PreviewParts{*this, *m_waitWindow, m_items, profileMenu},
                               [this](const TDVDItem& title) { return dvdSourceOf(title, m_dvdLoad->sourcePath()); });
  m_preview->player().setInputOpener(media::dvdTitleInputOpener());
  // Two of these callbacks use m_conversion, which is created further down. That works because
  // they look the member up when called; the task list must therefore not call them before
  // createParts() has reached that point.
  m_taskList = new TaskListController(
      TaskListParts{*this, m_items, m_catalogue, m_currentProfile, *ADD_Button, *Clear_button, *Edit_button,
                    *LOGO_panel, *m_waitWindow, *profileMenu},
      [this] { return m_conversion->runner().isRunning(); },
      [this](const TDVDItem& title) {
        return dvdInputText(dvdInputOf(title, dvdSourceOf(title, m_dvdLoad->sourcePath()), title.FromChapter));
      },
      [this](const TDVDItem& item) { return m_conversion->plannedOutputFile(item); });
  // Comes before the conversion panel, which is handed the parameter panel that this object owns
  // or provides.
  m_profileUi =
      new ProfileUi(ProfileParts{*this, *profileMenu, m_items, m_catalogue, m_currentProfile, *m_waitWindow});
  m_optionWindow = new TForm_option([this] { return m_aboutWindow->ver->text(); }, this);
  m_conversion = new ConversionPanel(ConversionParts{*this, m_items, *EDIT1, close_timer, *m_waitWindow,
                                                     *m_profileUi->panel(), *profileMenu, *minimize_button,
                                                     *close_button, *maximize_button},
                                     [this] {
                                       // Gathered anew at each call, so a change in the options
                                       // window counts from the next time the conversion panel
                                       // asks.
                                       RunSettings run;
                                       run.batchCountPosition = m_optionWindow->batchCountPosition();
                                       run.priority = m_optionWindow->priority();
                                       run.playSound = m_optionWindow->soundOn();
                                       run.soundFile = m_optionWindow->soundFile();
                                       return run;
                                     });
  m_streamChoices = new StreamChoiceControls(this, m_items);
  m_trackChoices = new TrackChoiceControls(this, m_items);
  // The workers stop before the items they convert go away.
  addTeardownStep([this] {
    // StopAll() is called just for an encoder that is at work; an idle one is left alone.
    if (m_conversion->encoder().IsWorking()) m_conversion->encoder().StopAll();
  });
  addTeardownStep([this] { m_preview->shutdown(); });
}

// Needs the parts from createParts() and the editor window from the constructor. Slots connected
// directly to the same signal run in the order of their connections: on filesAdded the profile
// controls react first, then the handler further down updates the preview and the choices.
void TForm1::connectParts() {
  ParameterPanel* parameters = m_profileUi->panel();
  TVelButton* run = m_conversion->RUN_Button;
  connect(m_taskList, &TaskListController::convertEnabledChanged, run, &QWidget::setEnabled);
  connect(parameters, &ParameterPanel::changed, run, [run] { run->setEnabled(true); });
  connect(m_taskList, &TaskListController::filesAdded, m_profileUi, &ProfileUi::filesAdded);
  connect(m_taskList, &TaskListController::listEmptied, m_profileUi, &ProfileUi::listEmptied);
  connect(m_taskList, &TaskListController::rowsRestored, m_profileUi, &ProfileUi::rowsRestored);
  connect(m_profileUi, &ProfileUi::itemsChanged, m_taskList, &TaskListController::repaint);
  connect(m_conversion, &ConversionPanel::rowsChanged, m_taskList, &TaskListController::repaint);

  // These two connections form a circle between the options window and the conversion panel. At
  // least one of the two setters has to stay silent when the value is already set, or they would
  // call each other without end.
  connect(m_optionWindow, &TForm_option::completionActionChosen, m_conversion, &ConversionPanel::setCompletionAction);
  connect(m_conversion, &ConversionPanel::completionActionChanged, m_optionWindow,
          &TForm_option::setCompletionAction);
  // The check runs once the first show has ended, not inside it.
  connect(this, &TForm1::updateCheckDue, m_optionWindow, &TForm_option::runAutomaticCheck, Qt::QueuedConnection);
  // Queued as well, so the menu's click handler returns before the check begins.
  connect(this, &TForm1::latestVersionCheckRequested, m_optionWindow, &TForm_option::runAutomaticCheck,
          Qt::QueuedConnection);
  connect(m_taskList, &TaskListController::playerStopRequested, m_preview, &PreviewPanel::Stop_ButtonClick);
  // The two choice controls treat a missing current row differently: the stream choices need a row
  // and are skipped, while the track choices take a pointer and are told about the null, as they
  // are when the list is emptied.
  connect(m_taskList, &TaskListController::rowChosen, this, [this] {
    showCurrentSourceInPreview();
    if (const TDVDItem* row = m_items.current()) m_streamChoices->followRow(*row, m_items.dvdMode());
    m_trackChoices->followRow(m_items.current());
  });
  connect(m_taskList, &TaskListController::filesAdded, this, [this] {
    showCurrentSourceInPreview();
    if (const TDVDItem* row = m_items.current()) m_streamChoices->showFileChoices(*row);
    m_trackChoices->followRow(m_items.current());
  });
  connect(m_taskList, &TaskListController::listEmptied, m_streamChoices, &StreamChoiceControls::clearChoices);
  connect(m_taskList, &TaskListController::listEmptied, m_trackChoices, [this] { m_trackChoices->followRow(nullptr); });

  // The player is stopped here so that it does not go on with a row of the list being replaced.
  connect(m_dvdLoad, &DvdLoadController::listReplacing, this, [this] {
    m_preview->Stop_ButtonClick();
    m_taskList->repaint();
  });
  connect(m_dvdLoad, &DvdLoadController::loadedNothing, m_taskList, &TaskListController::showEmptyList);
  connect(m_dvdLoad, &DvdLoadController::sourceShown, this, &TForm1::showDvdSourceCaption);
  // The list takes in the new titles first, because showCurrentSourceInPreview() reads the source
  // from the task list.
  connect(m_dvdLoad, &DvdLoadController::titlesLoaded, this, [this] {
    m_taskList->showLoadedTitles();
    showCurrentSourceInPreview();
    m_profileUi->filesAdded();
    // The first row is used without a test, so titlesLoaded may be emitted only with at least one
    // title in the list. A load that brings none has its own signal, loadedNothing.
    m_streamChoices->followRow(*m_items.at(0), true);
    m_trackChoices->followRow(m_items.current());
  });
  // With titleSubtitle false the preview keeps its open source and just takes over the row's burnt
  // subtitle. With true the stream choices are brought in line first and the preview is then
  // opened again.
  connect(m_trackChoices, &TrackChoiceControls::choiceChanged, this, [this](bool titleSubtitle) {
    m_taskList->repaint();
    if (!titleSubtitle) {
      if (const TDVDItem* row = m_items.current()) m_preview->showBurntSubtitle(*row);
      return;
    }
    // The burn of a title is its subtitle list's choice: the list shows it,
    // and a preview opens the title again with it.
    if (const TDVDItem* row = m_items.current()) m_streamChoices->followRow(*row, m_items.dvdMode());
    m_preview->reopenPreview();
  });
  connect(m_streamChoices, &StreamChoiceControls::choiceChanged, this, [this](bool reopenPreview) {
    m_taskList->repaint();
    if (reopenPreview) m_preview->reopenPreview();
  });
  connect(m_conversion, &ConversionPanel::runStarting, m_preview, &PreviewPanel::Stop_ButtonClick);
  connect(m_taskList, &TaskListController::clipEditorRequested, m_editWindow.get(), &TForm_EDIT::runModal);
  // The editor can move to another row by itself; the list follows, so both have the same current
  // row.
  connect(m_editWindow.get(), &TForm_EDIT::currentRowSwitched, m_taskList, &TaskListController::chooseRow);
}

// Shows the loaded source on the DVD button, or the button's own caption again when the given one
// is empty. A long caption is cut in the middle, which keeps the start and the end of a path
// readable. The text gets 12 pixels less than the button's width: a button 132 wide would leave
// 120.
void TForm1::showDvdSourceCaption(const QString& caption) {
  const layout::ToolButtonPlace& place = layout::kToolButtons[0];
  const QString shown =
      caption.isEmpty() ? QString::fromLatin1(place.caption)
                        : QFontMetrics(skin::skinFont(12, true))
                              .elidedText(caption, Qt::ElideMiddle, place.geometry.width() - 12);
  // The caption is part of the picture, so a new text needs a new strip. The accessible name
  // carries the source uncut, for screen readers.
  DVD_Button->setPicture(skin::toolButtonStrip(place.icon, shown, place.geometry.size()));
  DVD_Button->setAccessibleName(caption.isEmpty() ? shown : QStringLiteral("Load DVD: ") + caption);
}

// Hands the preview what the task list currently holds as its source, so the list has to be up to
// date before this is called.
void TForm1::showCurrentSourceInPreview() {
  const PreviewSource& source = m_taskList->preview();
  m_preview->setSource(source.PendingSource, source.storedLengthMicros, source.totalTimeText);
}

// Stops at the first failure and leaves the later steps undone; the window is then only partly set
// up and must not be shown. runProgram() reports the failure and ends with status 1.
StartupFailure TForm1::FormCreate() {
  // Arms FormShow() for the first show. Until that show closeEvent() stores no window place
  // either.
  m_firstShow = true;
  m_items.clear();
  LOGO_panel->move(layout::kEmptyListPanel.topLeft());
  LOGO_panel->show();
  applyRoundedRegion(this);

  const QString libraryFolder = pluginFolder();
  if (!media::loadFfmpeg(libraryFolder)) return StartupFailure::FfmpegLibraries;
  if (!media::loadPlayerEngine()) return StartupFailure::PlayerEngine;
  if (!dvdPlugIn().load(libraryFolder)) return StartupFailure::DvdPlugIn;
  m_dvdLoad->buildSourceMenu(opticalDrives());

  m_items.setDvdMode(false);

  CatalogueLoadResult catalogue = loadCatalogue(dataFolder() + QStringLiteral("format.dat"));
  if (!catalogue.ok) return StartupFailure::Catalogue;
  m_catalogue = std::move(catalogue.profiles);
  m_profileUi->buildMenu();

  // The stored choice is read with the number of profiles, so the catalogue has to be in its
  // member by now.
  m_currentProfile = settings::defaultProfile(int(m_catalogue.size()));
  m_profileUi->showCurrentProfile();
  EDIT1->setText(settings::outputDir());

  // The editor reports failures in its own enumeration; they are translated here to the codes the
  // startup message knows.
  switch (m_editWindow->FormCreate(libraryFolder, OldFilmClip::defaultPath())) {
    case EditorFailure::MediaEngine: return StartupFailure::EditorEngine;
    case EditorFailure::OldFilmClip: return StartupFailure::OldFilmClip;
    case EditorFailure::None: break;
  }
  // Placed before the window first shows, so that the window system takes the
  // place as given.
  restorePlace();
  // Tells FormShow() that the window already has its place, so the first show does not restore it
  // a second time.
  m_placed = true;
  return StartupFailure::None;
}

// Asks whether to go on with a batch that an earlier run did not finish. It does nothing while a
// conversion runs or when the list has rows, since resuming fills the list and starts a run.
void TForm1::offerUnfinishedBatch() {
  if (m_conversion->runner().isRunning() || !m_items.isEmpty()) return;
  // Both folders are searched because the output folder may have been changed since the batch ran.
  const std::optional<UnfinishedBatch> batch = findUnfinishedBatch({settings::outputDir(), settings::defaultOutputDir()});
  if (!batch) return;
  std::optional<RecordedBatch> recorded = recordedBatchOf(*batch, nullptr);
  // A journal without its list cannot be restored; the next batch there replaces it.
  if (!recorded) return;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Quillbeck Ferrowind"), kResumeQuestion,
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::Yes);
  // Escape or closing the box decides nothing: the batch is offered again
  // at the next start. Only No gives its work up.
  QPushButton* later = box.addButton(QMessageBox::Cancel);
  // Without an escape button of its own the box would take No for Escape and for closing, and No
  // discards the batch. The hidden Cancel button catches both without appearing as a third choice.
  later->hide();
  box.setEscapeButton(later);
  box.exec();
  if (box.clickedButton() == box.button(QMessageBox::No)) {
    // Declined: the window will not offer it again, so its hidden pieces
    // would only take room until some later batch in that folder.
    discardUnfinishedBatch(batch->folder);
    return;
  }
  if (box.clickedButton() == box.button(QMessageBox::Yes)) resumeBatch(std::move(*recorded));
}

void TForm1::resumeBatch(RecordedBatch batch) {
  // The profile is taken from the first item below, which has to exist.
  if (batch.items.empty()) return;
  m_waitWindow->show();
  // Lets the wait window paint itself before the probing keeps the event loop from running.
  QApplication::processEvents();
  probeRecordedItems(batch.items, batch.changedSources);
  m_waitWindow->close();
  // The first item's profile stands for the batch. An index outside the catalogue leaves the
  // current profile as it is: with 40 profiles, 0 to 39 are taken over, while -1 and 40 are not.
  const int profile = batch.items.front()->ProfileIndex;
  if (profile >= 0 && profile < int(m_catalogue.size())) {
    m_currentProfile = profile;
    m_profileUi->showCurrentProfile();
  }
  // The items are moved away here, so what needs them has to come earlier. The context and the
  // position used below are separate members of the batch and stay valid.
  m_taskList->showRestoredRows(std::move(batch.items), batch.dvdMode);
  const BuildContext& context = batch.context;
  m_profileUi->panel()->showRunChoices(context.VbrChecked, context.VbrValue, context.Norm,
                                       context.AudioEncoderPosition);
  // Comes last: the run needs the rows, the profile and the run choices in place.
  m_conversion->resumeRun(context, batch.batchCountPosition);
}

void TForm1::activateFromSecondInstance(const QString& executablePath) {
  if (executablePath != QCoreApplication::applicationFilePath()) return;
  // Clears just the minimised bit, so a window that was maximised before it was minimised comes
  // back maximised.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

// The visibility of MAIN_BACK2 is the state itself; there is no separate flag. isVisibleTo() also
// answers correctly while the window is hidden, when isVisible() would be false for an expanded
// window too.
bool TForm1::isExpanded() const { return MAIN_BACK2->isVisibleTo(this); }

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored, and are no new show by the program.
  if (event->spontaneous()) return;
  FormShow();
}

void TForm1::FormShow() {
  // Placed once, before the first show: later shows (after the clip editor)
  // keep the window where the user put it.
  if (!m_firstShow) return;
  m_firstShow = false;
  if (!m_placed) restorePlace();
  // Handles the events waiting from the show before the start is counted and a check may be
  // requested.
  QApplication::processEvents();
  // Counted before the option is tested, so start days add up while the automatic check is
  // switched off as well.
  const bool due = countStartDay(QDate::currentDate(), updatePeriodDays(m_optionWindow->updateFrequencyPosition()));
  if (due && m_optionWindow->automaticCheckOn()) emit updateCheckDue();
}

// Decides whether the window may close. While a conversion runs the user is asked, with No as the
// default, and any answer but Yes ignores the event, which keeps both the window and the run.
void TForm1::closeEvent(QCloseEvent* event) {
  if (m_conversion->runner().isRunning()) {
    const auto answer = QMessageBox::question(this, QStringLiteral("Quillbeck Ferrowind"), kQuitWhileRunningQuestion,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
      event->ignore();
      return;
    }
    // Stopping as Cancel does removes the unfinished outputs.
    m_conversion->stopRun();
  }
  // A maximised window stores the geometry it would return to, plus the flag. One that is
  // maximised over 1920 x 1080 but normally 900 x 600 stores 900 x 600 and true. The current
  // geometry stands in when Qt has no valid normal one.
  if (!m_firstShow) storeWindowPlace(WindowPlace{normalGeometry().isValid() ? normalGeometry() : geometry(), isMaximized()});
  QWidget::closeEvent(event);
}

// Puts the window back where it was last closed if that place still suits the present screens and
// the minimum size; otherwise, or with nothing stored, the window is centred.
void TForm1::restorePlace() {
  QList<QRect> screens;
  for (const QScreen* each : QGuiApplication::screens()) screens << each->availableGeometry();
  const std::optional<WindowPlace> stored = storedWindowPlace();
  const std::optional<QRect> place =
      stored ? restorablePlace(stored->geometry, screens, minimumSize()) : std::optional<QRect>();
  if (!place) {
    centreOnScreen();
    return;
  }
  // The geometry is set before the maximised state, so that leaving that state returns to the
  // stored place. A value in `place` implies one in `stored`, which is why `stored` needs no test
  // here.
  setGeometry(*place);
  if (stored->maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

int TForm1::baseHeight() const { return isExpanded() ? kExpandedHeight : kCompactHeight; }

// How far the window exceeds its base size, not below zero. The height is measured from the base
// of the current look, so the same window height gives a different dy after the expand bar is
// used. A window 100 wider than kWidth at its base height gives dx 100 and dy 0.
layout::Growth TForm1::growth() const {
  return layout::Growth{std::max(0, width() - kWidth), std::max(0, height() - baseHeight())};
}

void TForm1::centreOnScreen() {
  const QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!target) return;
  move(centredPosition(target->geometry(), size()));
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutForSize();
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    maximize_button->setPicture(skin::maximiseButtonStrip(layout::kMaximiseButton.size(), isMaximized()));
    maximize_button->setToolTip(isMaximized() ? QStringLiteral("Restore") : QStringLiteral("Maximize"));
  }
}

void TForm1::drawExpandBar() {
  // The strip is drawn at the grown width instead of being stretched, with the arrow up when a
  // click would fold the window.
  const QSize barSize = layout::kExpandBar.size() + QSize(growth().dx, 0);
  Expand_Button->setPicture(
      skin::expandBarStrip(barSize, isExpanded() ? skin::ExpandDirection::Up : skin::ExpandDirection::Down));
}

// Fits the contents to the current size. It runs at each resize event, so the pictures are drawn
// again only when their size no longer matches. The growth counts from the base places, not from
// the last layout, so repeated calls do not add up.
void TForm1::layOutForSize() {
  const layout::Growth grown = growth();
  // Just the visible background is fitted. The hidden one may keep an older size until
  // Expand_ButtonClick() shows it and calls this method again.
  QLabel* background = isExpanded() ? MAIN_BACK2 : MAIN_BACK;
  const skin::MainLook look = isExpanded() ? skin::MainLook::Expanded : skin::MainLook::Compact;
  if (background->size() != size()) {
    background->setGeometry(rect());
    background->setPixmap(skin::mainBackground(look, size()));
  }
  if (Expand_Button->width() != layout::kExpandBar.width() + grown.dx) drawExpandBar();
  m_anchored.apply(grown);
  // Tested after the anchored controls are placed, since that may have changed the panel's size.
  if (LOGO_panel->pixmap().size() != LOGO_panel->size()) {
    LOGO_panel->setPixmap(skin::emptyListPicture(LOGO_panel->size()));
  }
  m_sizeGrip->move(width() - m_sizeGrip->width(), height() - m_sizeGrip->height());
  m_sizeGrip->raise();
  // A maximised window fills its screen edge to edge: no rounded corners.
  if (isMaximized()) {
    clearMask();
  } else {
    applyRoundedRegion(this);
  }
}

void TForm1::Expand_ButtonClick() {
  QApplication::processEvents();
  // The state, the extra height and the position are read before the backgrounds are switched,
  // because isExpanded() and growth() depend on which one is visible. With base heights of, say,
  // 400 and 600, a compact window 450 high has 50 extra and becomes 650 high.
  const bool expanded = isExpanded();
  const int extraHeight = growth().dy;
  const QPoint place = pos();
  MAIN_BACK->setVisible(expanded);
  MAIN_BACK2->setVisible(!expanded);
  const int newBase = heightAfterExpandToggle(expanded, kCompactHeight, kExpandedHeight);
  // The window keeps its place and the room the user gave it.
  setMinimumSize(kWidth, newBase);
  // A maximised window keeps its size; just its look and its minimum change.
  if (!isMaximized()) {
    resize(width(), newBase + extraHeight);
    // Undoes a shift of the window that came with the resize.
    if (pos() != place) move(place);
  }
  // Called directly because layOutForSize() redraws the bar only for a new width, while here the
  // arrow turns at the same width. The layout call after it covers a maximised window, which is
  // not resized above and so may get no resize event.
  drawExpandBar();
  layOutForSize();
  QApplication::processEvents();
}

void TForm1::Option_ButtonClick() {
  m_optionWindow->showCentred();
  QScrollArea* strip = m_taskList->scrollStrip();
  // The keyboard focus goes to the list if there is a strip that can take it; the pointer may be
  // null.
  if (strip && strip->isVisible() && strip->isEnabled()) strip->setFocus();
}

void TForm1::Info_ButtonClick() {
  // Under the button, its right edge at the button's, so that it opens over
  // the window rather than past its edge.
  const int menuWidth = Info_Menu->sizeHint().width();
  // For a button at x 700 and 30 wide, a menu 180 wide opens at 550. With the button at 100 the
  // result would be -50, and 0 is used, so the menu does not start left of the window.
  const int left = std::max(0, Info_Button->x() + Info_Button->width() - menuWidth);
  Info_Menu->popup(mapToGlobal(QPoint(left, Info_Button->y() + layout::kInfoMenuOffset.y())));
}

void TForm1::HelpContent1Click() { openFileOrSay(this, dataFolder() + links::kHelpFileName); }

void TForm1::EmailSupport1Click() { openUrlOrSay(this, links::helpUrl(QStringLiteral("support"))); }

void TForm1::ProductInfo1Click() { openUrlOrSay(this, links::helpUrl(QStringLiteral("start"))); }

// The update check the options dialog runs, with its messages.
void TForm1::CheckLatestVersion1Click() { emit latestVersionCheckRequested(); }

void TForm1::About1Click() { m_aboutWindow->showCentred(); }

void TForm1::close_timerTimer() {
  // Stopped first, since close() may wait in the question of closeEvent(), where a repeating timer
  // could fire again and ask once more.
  close_timer.stop();
  close();
}

}  // namespace ferrowind
