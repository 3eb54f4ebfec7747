/*
 * Drives a conversion run from the main window: it settles the output folder, collects the
 * choices, starts the BatchRunner and follows its signals until the run ends. A click on Convert
 * and a resumed batch both go through startRun, which disables the window; runEnded and stopRun
 * enable it again. Convert and Cancel lie on the same spot and swap through showRunButton and
 * showCancelButton, which also start the timer that guards against late clicks. The output folder
 * lives both in the field and in the settings, and the code that accepts a new one updates both.
 * Exporting jobs uses the same choices but writes them to a folder instead of running them.
 */
#include "conversionpanel/ConversionPanel.h"

#include "controls/BusyState.h"
#include "conversion/OptionBuilder.h"
#include "controls/DesktopOpen.h"
#include "controls/FolderBrowser.h"
#include "controls/TForm_wait.h"
#include "controls/TVelButton.h"
#include "jobs/JobFolder.h"
#include "media/batch/BatchJobs.h"
#include "skin/SkinArt.h"
#include "conversionpanel/PowerControl.h"
#include "profilemenu/ParameterPanel.h"
#include "profilemenu/ProfileMenu.h"
#include "settings/AppSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QDir>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace ferrowind {
namespace {

// Message texts use "\r" for a line break.
QString boxText(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

const QString kTitle = QStringLiteral("Quillbeck Ferrowind");

}  // namespace

// The parts are references, so the window's widgets and the list must outlive this panel. The
// runner is made before the signal connections below, which need it.
ConversionPanel::ConversionPanel(const ConversionParts& parts, RunChoices runChoices)
    : QObject(&parts.window), m_parts(parts), m_runChoices(std::move(runChoices)) {
  QWidget* form = &m_parts.window;
  m_runner = std::make_unique<BatchRunner>(m_parts.items, m_encoder, m_lookup);
  m_savedStates = std::make_unique<EnabledStates>();

  RUN_Button = new TVelButton(form);
  RUN_Button->setObjectName(QStringLiteral("RUN_Button"));
  RUN_Button->setPicture(skin::pushButtonStrip(layout::kConvertButton.size(), QStringLiteral("Convert")));
  RUN_Button->move(layout::kConvertButton.topLeft());
  RUN_Button->setToolTip(QStringLiteral("Convert the checked files"));
  // Nothing to convert until sources are listed.
  RUN_Button->setEnabled(false);
  exportJobsAction = new QAction(QStringLiteral("Export batch as jobs\u2026"), RUN_Button);
  RUN_Button->addAction(exportJobsAction);
  RUN_Button->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(exportJobsAction, &QAction::triggered, this, &ConversionPanel::exportBatchAsJobs);
  cancel_Button = new TVelButton(form);
  cancel_Button->setObjectName(QStringLiteral("cancel_Button"));
  cancel_Button->setPicture(skin::pushButtonStrip(layout::kConvertButton.size(), QStringLiteral("Cancel")));
  // Cancel gets the same place as Convert, so one of the two must be hidden at any time.
  cancel_Button->move(layout::kConvertButton.topLeft());
  cancel_Button->setToolTip(QStringLiteral("Stop the conversion"));
  cancel_Button->hide();
  cancel_Button->setEnabled(false);

  lblStatus = new QLabel(form);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setGeometry(layout::kStatusLine);
  lblStatus->hide();  // the rows show the progress
  lblQueueTime = new QLabel(form);
  lblQueueTime->setObjectName(QStringLiteral("lblQueueTime"));
  lblQueueTime->setGeometry(layout::kQueueTimeLine);
  lblQueueTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblQueueTime->setToolTip(QStringLiteral("How long the tasks left take, at the pace this machine converts them now"));
  lblQueueTime->hide();

  // Each row holds the address of a button member, so the loop below can create the button and
  // store it through that pointer.
  const struct {
    TVelButton** button;
    const char* name;
    const char* caption;
    QRect place;
    const char* tip;
  } small[] = {
      {&VelButton1, "VelButton1", "...", layout::kOutputFolderButtons[0], "Choose the output folder"},
      {&VelButton2, "VelButton2", "\u2197", layout::kOutputFolderButtons[1], "Open the output folder"},
      {&VelButton3, "VelButton3", "\u25be", layout::kOutputFolderButtons[2], "What to do when the conversion ends"},
  };
  for (const auto& s : small) {
    *s.button = new TVelButton(form);
    (*s.button)->setObjectName(QString::fromLatin1(s.name));
    (*s.button)->setPicture(skin::pushButtonStrip(s.place.size(), QString::fromUtf8(s.caption)));
    (*s.button)->move(s.place.topLeft());
    (*s.button)->setToolTip(QString::fromLatin1(s.tip));
  }

  PopupMenu_done = new QMenu(form);
  PopupMenu_done->setObjectName(QStringLiteral("PopupMenu_done"));
  m_doneGroup = new QActionGroup(PopupMenu_done);
  m_doneGroup->setExclusive(true);
  const QStringList captions = completionActionCaptions();
  // The position of a caption is cast straight to a CompletionAction, so the captions must stay in
  // the order of the enum's values.
  for (int i = 0; i < captions.size(); ++i) {
    QAction* action = PopupMenu_done->addAction(captions[i]);
    action->setCheckable(true);
    action->setData(i);
    m_doneGroup->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, i] { setCompletionAction(static_cast<CompletionAction>(i)); });
  }
  setCompletionAction(CompletionAction::OpenFolder);

  Join_check = new QCheckBox(QStringLiteral("Merge into one file"), form);
  Join_check->setObjectName(QStringLiteral("Join_check"));
  Join_check->setGeometry(layout::kMergeBox);

  connect(RUN_Button, &QAbstractButton::clicked, this, &ConversionPanel::RUN_ButtonClick);
  connect(cancel_Button, &QAbstractButton::clicked, this, &ConversionPanel::cancel_ButtonClick);
  connect(VelButton1, &QAbstractButton::clicked, this, &ConversionPanel::VelButton1Click);
  connect(&m_parts.outputFolderField, &QLineEdit::editingFinished, this, [this] { commitOutputFolder(); });
  connect(VelButton2, &QAbstractButton::clicked, this, &ConversionPanel::VelButton2Click);
  connect(VelButton3, &QAbstractButton::clicked, this, &ConversionPanel::VelButton3Click);
  // clicked comes from the user's click and not from setChecked, so resumeRun can set the box
  // without bringing up the merge tip.
  connect(Join_check, &QCheckBox::clicked, this, &ConversionPanel::Join_checkClick);

  connect(m_runner.get(), &BatchRunner::message, this, [this](const QString& text) {
    QMessageBox::warning(&m_parts.window, kTitle, boxText(text));
  });
  // What a title converts without (a chosen stream it does not carry).
  connect(m_runner.get(), &BatchRunner::notice, this, [this](const QString& text) {
    QMessageBox::information(&m_parts.window, kTitle, boxText(text));
  });
  connect(m_runner.get(), &BatchRunner::taskFailed, this, [this](const QString& text) {
    QMessageBox::warning(&m_parts.window, kTitle, boxText(text));
  });
  connect(m_runner.get(), &BatchRunner::taskFinished, this, [this](int row, const QString& output) {
    // The row shows the size written rather than the estimate.
    if (TDVDItem* item = m_parts.items.at(row)) item->EstimatedSizeText = writtenSizeText(QFileInfo(output).size());
    // The choices are read anew for each finished task, so a sound switched on or off during a run
    // counts from the next task on.
    const RunSettings choices = m_runChoices();
    if (choices.playSound) m_sound.play(choices.soundFile);
  });
  // Cancel appears with the first progress and not when the run starts. Until then the place shows
  // Convert, which startRun has disabled.
  connect(m_runner.get(), &BatchRunner::firstProgress, this, [this] {
    if (cancel_Button->isHidden()) showCancelButton();
  });
  connect(m_runner.get(), &BatchRunner::rowsChanged, this, [this] {
    lblStatus->setText(m_runner->statusText());
    lblQueueTime->setText(queueRemainingText(m_runner->remainingMicros()));
    lblQueueTime->setVisible(m_runner->isRunning());
    emit rowsChanged();
  });
  connect(m_runner.get(), &BatchRunner::runEnded, this, &ConversionPanel::runEnded);
}

ConversionPanel::~ConversionPanel() {
  // The runner stops its workers before the encoder goes.
  m_runner.reset();
}

// A value outside the enum is ignored and the earlier choice stays. Setting the check marks does
// not emit triggered, so the menu entries do not call back into this method.
void ConversionPanel::setCompletionAction(CompletionAction action) {
  const int position = static_cast<int>(action);
  if (position < 0 || position > static_cast<int>(CompletionAction::ShutDown)) return;
  m_completionAction = action;
  for (QAction* entry : m_doneGroup->actions()) entry->setChecked(entry->data().toInt() == position);
  emit completionActionChanged(action);
}

// Takes a snapshot of the controls as they stand now; later changes to them do not reach a context
// already made. The merge choice comes from m_merge, which Join_checkClick and resumeRun keep in
// step with the box.
BuildContext ConversionPanel::runContext() const {
  const ParameterPanel& parameters = m_parts.parameters;
  BuildContext context;
  context.VbrChecked = parameters.VBR_CHECK->isChecked();
  context.VbrValue = parameters.Vbr_value->currentIndex();
  context.Norm = parameters.Norm->currentIndex();
  context.NormText = parameters.Norm->currentText();
  context.AudioEncoderPosition = parameters.Audio_Encoder->currentIndex();
  context.DvdMode = m_parts.items.dvdMode();
  context.OutputFolder = m_parts.outputFolderField.text();
  context.Merge = m_merge;
  context.Processors = QThread::idealThreadCount();
  return context;
}

// The timer is invalid until the first change of role, so the first click of a session counts.
// With the guard at 500 ms, a click after 499 ms is ignored and one after 500 ms is taken.
bool ConversionPanel::placeJustChangedRole() const {
  return m_roleChanged.isValid() && m_roleChanged.elapsed() < kRoleChangeGuardMs;
}

QString ConversionPanel::plannedOutputFile(const TDVDItem& item) const {
  return ferrowind::plannedOutputFile(item, runContext());
}

// A nested call returns false, so its caller stops there while the outer call is still asking. The
// flag must be cleared on every way out, which is why the work with its many returns sits in
// takeTypedOutputFolder.
bool ConversionPanel::commitOutputFolder() {
  // A box asked here takes the focus from the field, which would ask again.
  if (m_committingFolder) return false;
  m_committingFolder = true;
  const bool usable = takeTypedOutputFolder();
  m_committingFolder = false;
  return usable;
}

// Brings the typed text to an absolute path with a closing slash, then accepts it or puts the
// stored folder back. An empty field counts as a wish to keep the stored folder and succeeds.
bool ConversionPanel::takeTypedOutputFolder() {
  QLineEdit& field = m_parts.outputFolderField;
  const QString stored = settings::outputDir();
  QString typed = field.text().trimmed();
  if (typed.isEmpty()) {
    field.setText(stored);
    return true;
  }
  // mid(1) drops only the tilde: with the home folder "/home/u", "~/a/../b" becomes
  // "/home/u/a/../b", and the cleaning below makes it "/home/u/b/".
  if (typed.startsWith(QLatin1String("~/"))) typed = QDir::homePath() + typed.mid(1);
  const QString path = QDir::cleanPath(QDir(typed).absolutePath());
  // cleanPath strips a closing slash except from the root, so "/" must not get a second one.
  const QString folder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
  // An unchanged folder is accepted without looking at the disk, so leaving the field untouched
  // never asks to create it. RUN_ButtonClick makes its own check with outputFolderRefusal.
  if (folder == stored) {
    field.setText(folder);
    return true;
  }
  const QFileInfo info(path);
  if (info.exists() && !info.isDir()) {
    field.setText(stored);
    QMessageBox::warning(&m_parts.window, kTitle, QStringLiteral("\"%1\" is a file, not a folder.").arg(typed));
    return false;
  }
  if (!info.exists()) {
    const auto answer = QMessageBox::question(&m_parts.window, kTitle,
                                              QStringLiteral("The folder \"%1\" does not exist. Create it?").arg(folder),
                                              QMessageBox::Yes | QMessageBox::No);
    // Answering No puts the stored folder back without a further box; a warning follows only when
    // the user agreed and mkpath failed.
    if (answer != QMessageBox::Yes || !QDir().mkpath(folder)) {
      if (answer == QMessageBox::Yes) {
        QMessageBox::warning(&m_parts.window, kTitle, QStringLiteral("The folder \"%1\" cannot be made.").arg(folder));
      }
      field.setText(stored);
      return false;
    }
  }
  field.setText(folder);
  settings::setOutputDir(folder);
  return true;
}

void ConversionPanel::RUN_ButtonClick() {
  // Both checks come before the folder is committed, so an ignored click opens no box and changes
  // no setting.
  if (m_runner->isRunning() || placeJustChangedRole()) return;
  // A folder typed but not yet left counts, unless it cannot be used.
  if (!commitOutputFolder()) return;
  m_parts.profileMenu.closeMenu();
  const BuildContext context = runContext();
  // A folder that takes no files is told once, before anything is queued.
  const QString refusal = outputFolderRefusal(context.OutputFolder);
  if (!refusal.isEmpty()) {
    QMessageBox::warning(&m_parts.window, kTitle,
                         QStringLiteral("The output folder \"%1\" %2.").arg(QDir::cleanPath(context.OutputFolder), refusal));
    return;
  }
  startRun(context, m_runChoices());
}

// Puts the recorded folder and merge choice into the controls and settings before starting,
// because openOutputFolder later reads the folder from the settings. The priority and sound come
// from the present options, while the batch count comes from the journal. The processor count is
// this machine's own.
void ConversionPanel::resumeRun(const BuildContext& recorded, int batchCountPosition) {
  if (m_runner->isRunning()) return;
  BuildContext context = recorded;
  context.Processors = QThread::idealThreadCount();
  m_parts.outputFolderField.setText(context.OutputFolder);
  settings::setOutputDir(context.OutputFolder);
  m_merge = context.Merge;
  Join_check->setChecked(m_merge);
  RunSettings run = m_runChoices();
  run.batchCountPosition = batchCountPosition;
  run.resume = true;
  startRun(context, run);
}

bool ConversionPanel::startRun(const BuildContext& context, const RunSettings& run) {
  emit runStarting();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Convert is disabled before processEvents, since a click waiting in the event queue would
  // otherwise be delivered there and could start a second run. Handling the events also lets the
  // wait window paint before the runner's start keeps this thread busy.
  RUN_Button->setEnabled(false);
  m_parts.waitWindow.show();
  QApplication::processEvents();
  const int tasks = m_runner->start(context, run);
  QApplication::restoreOverrideCursor();
  m_parts.waitWindow.close();
  // Nothing was queued, so the window has not been disabled yet and only the Convert button needs
  // to be put back.
  if (tasks == 0) {
    showRunButton();
    // A continued batch the run before had finished but for its end has nothing left.
    if (m_runner->resumedOutputs().isEmpty())
      QMessageBox::information(&m_parts.window, kTitle, QString::fromLatin1(kNothingToConvertText));
    return false;
  }
  // The widgets listed are left out of the disabling. Convert and Cancel are among them because
  // showRunButton and showCancelButton set their state during the run.
  m_savedStates->saveAndDisable(&m_parts.window, {&m_parts.minimizeButton, &m_parts.closeButton,
                                                  &m_parts.maximizeButton, RUN_Button, cancel_Button,
                                                  &m_parts.profileMenu});
  return true;
}

void ConversionPanel::cancel_ButtonClick() {
  if (placeJustChangedRole()) return;
  stopRun();
}

void ConversionPanel::stopRun() {
  if (!m_runner->isRunning()) return;
  cancel_Button->setEnabled(false);
  m_parts.waitWindow.show();
  QApplication::processEvents();
  // The rows the run had not finished say that they were cancelled, until
  // the next run.
  std::vector<TDVDItem*> unfinished;
  // The rows are gathered before the cancel, while their progress still tells what was unfinished.
  // A checked row at 99 percent is taken; one at 100 keeps its text, as does an unchecked row.
  for (const auto& item : m_parts.items) {
    if (item->Checked && item->ProgressPercent < 100) unfinished.push_back(item.get());
  }
  m_runner->cancel();
  // The text is set after cancel() has returned, so nothing the runner writes to the rows while
  // stopping can replace it.
  for (TDVDItem* item : unfinished) item->ProgressText = kCancelledText;
  emit rowsChanged();
  m_parts.waitWindow.close();
  restoreControls();
  QApplication::processEvents();
}

void ConversionPanel::restoreControls() {
  // Both stopRun and runEnded come here, and startRun may have ended without saving anything, so
  // holding no states is a normal case.
  if (!m_savedStates->isEmpty()) m_savedStates->restore();
}

void ConversionPanel::showRunButton() {
  // The guard starts only when the place really changes from Cancel to Convert. After a start that
  // queued nothing, Convert was never hidden and the next click counts at once.
  if (RUN_Button->isHidden()) m_roleChanged.start();
  RUN_Button->setEnabled(true);
  RUN_Button->show();
  cancel_Button->hide();
  cancel_Button->setEnabled(false);
}

void ConversionPanel::showCancelButton() {
  m_roleChanged.start();
  cancel_Button->setEnabled(true);
  cancel_Button->show();
  RUN_Button->hide();
}

// The controls come back and the events are handled first, so the window shows the finished state
// before a completion question blocks it. A cancelled run skips the completion action, so Cancel
// never leads to a shutdown.
void ConversionPanel::runEnded(bool cancelled, const QString& lastOutput) {
  lblQueueTime->hide();
  showRunButton();
  restoreControls();
  emit rowsChanged();
  QApplication::processEvents();
  if (!cancelled) runCompletion(lastOutput);
}

void ConversionPanel::runCompletion(const QString& lastOutput) {
  switch (m_completionAction) {
    case CompletionAction::NoAction:
      break;
    case CompletionAction::Exit:
      m_parts.closeTimer.start(1000);
      break;
    case CompletionAction::OpenFolder: {
      int finished = 0;
      // Each row adds 1 or 0: checked rows at 100, 100 and 40 percent give 2, and unchecked rows
      // do not count.
      for (const auto& item : m_parts.items) finished += item->Checked && item->ProgressPercent == 100;
      const auto answer = QMessageBox::question(&m_parts.window, QStringLiteral("Tip"),
                                                boxText(openFolderQuestion(finished)),
                                                QMessageBox::Yes | QMessageBox::No);
      if (answer == QMessageBox::Yes) openOutputFolder(lastOutput);
      break;
    }
    case CompletionAction::ExitAndOpenFolder:
      openOutputFolder(lastOutput);
      // The window closes through the timer, a second later, rather than from inside the runner's
      // signal.
      m_parts.closeTimer.start(1000);
      break;
    case CompletionAction::Restart:
      powerControl().request(PowerControl::Action::Restart);
      break;
    case CompletionAction::ShutDown:
      powerControl().request(PowerControl::Action::ShutDown);
      break;
  }
}

// Shows the last output file when it still exists; with no output, or one since moved or deleted,
// it opens the folder from the settings instead.
void ConversionPanel::openOutputFolder(const QString& lastOutput) {
  const QString folder = settings::outputDir();
  if (!lastOutput.isEmpty() && QFileInfo(lastOutput).isFile()) {
    showFileInFolderOrSay(&m_parts.window, lastOutput);
  } else {
    openUrlOrSay(&m_parts.window, QUrl::fromLocalFile(folder));
  }
}

void ConversionPanel::VelButton1Click() {
  const std::optional<QString> chosen = browseForFolder(&m_parts.window, settings::outputDir());
  // A dismissed dialog leaves both the field and the setting as they were.
  if (!chosen || chosen->isEmpty()) return;
  const QString folder = chosen->endsWith(QLatin1Char('/')) ? *chosen : *chosen + QLatin1Char('/');
  m_parts.outputFolderField.setText(folder);
  settings::setOutputDir(folder);
}

void ConversionPanel::exportBatchAsJobs() {
  if (m_runner->isRunning()) return;
  const std::optional<QString> chosen = browseForFolder(&m_parts.window, settings::outputDir());
  if (chosen && !chosen->isEmpty()) exportJobsTo(*chosen);
}

bool ConversionPanel::exportJobsTo(const QString& folder) {
  // The typed folder is settled first because runContext below reads the field's text.
  if (!commitOutputFolder()) return false;
  // A title is read through this machine's DVD drive or image; jobs carry files.
  if (m_parts.items.dvdMode()) {
    QMessageBox::warning(&m_parts.window, kTitle, QStringLiteral("DVD titles cannot be exported as jobs; convert them here."));
    return false;
  }
  BuildContext context = runContext();
  // The jobs are meant for other machines, where a relative path would be resolved against a
  // different working directory.
  context.OutputFolder = QDir::cleanPath(QDir(context.OutputFolder).absolutePath());
  std::vector<FarmJob> jobs;
  {
    // Long sources are read for their key pictures here, which takes a moment.
    const BusyState busy(&m_parts.window, nullptr);
    jobs = batchJobs(m_parts.items, context, 60, RunSettings{});
  }
  if (jobs.empty()) {
    QMessageBox::warning(&m_parts.window, kTitle, QString::fromLatin1(kNothingToConvertText));
    return false;
  }
  const QString jobFolder = QDir::cleanPath(QDir(folder).absolutePath());
  QString error;
  if (!writeJobFolder(jobFolder, jobs, &error)) {
    // Error texts are written to follow other words, so the first letter is raised and a full stop
    // added: "disk full" becomes "Disk full."
    QMessageBox::warning(&m_parts.window, kTitle, error.left(1).toUpper() + error.mid(1) + QLatin1Char('.'));
    return false;
  }
  // Long tasks' joins run once the jobs they join have ended well.
  const bool joins = std::any_of(jobs.begin(), jobs.end(), isJoinJob);
  // The count fills %1 alone, then one call fills %2 to %6 in a single pass, so a folder name that
  // contains something like "%5" is left as it is. When there are join jobs, %5 adds a second
  // command behind "&&", which runs only if the first succeeds; otherwise it is empty.
  QMessageBox::information(&m_parts.window, kTitle,
                           QStringLiteral("%1 %2 written to \"%3\".\nRun them with GNU parallel:\n"
                                          "parallel --sshloginfile HOSTS < %4%5\nor on a Slurm cluster:\nbash %6")
                               .arg(jobs.size())
                               .arg(jobs.size() == 1 ? "job" : "jobs", jobFolder, jobFolder + QStringLiteral("/jobs.txt"),
                                    joins ? QStringLiteral(" &&\nparallel --sshloginfile HOSTS < %1/join.txt").arg(jobFolder)
                                          : QString(),
                                    jobFolder + QStringLiteral("/slurm.sh")));
  return true;
}

// Before any file has been written lastOutput is empty, and the folder itself opens.
void ConversionPanel::VelButton2Click() { openOutputFolder(m_runner->state().lastOutput); }

void ConversionPanel::VelButton3Click() {
  PopupMenu_done->popup(VelButton3->mapToGlobal(QPoint(36, 12)));
}

void ConversionPanel::Join_checkClick() {
  m_merge = Join_check->isChecked();
  // The tip is marked as shown only after its box has closed, and from then on ticking the box
  // stays silent.
  if (m_merge && !settings::mergeTipShown()) {
    QMessageBox::information(&m_parts.window, kTitle, boxText(mergeTipText()));
    settings::setMergeTipShown();
  }
}

}  // namespace ferrowind
