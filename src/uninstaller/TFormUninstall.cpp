/*
 * Runs the uninstall from one window. prepare() fills a hidden list box with the lines of the list
 * file, the first show starts a timer, and its tick works through those lines and then closes the
 * window. The work runs on the window's own thread and pauses in nested event loops so that the
 * window can repaint. Two flags guard this: m_aborted stops the tick after a refusal, and
 * m_working refuses to close the window until the work is over.
 */
#include "uninstaller/TFormUninstall.h"

#include "uninstaller/ProgramName.h"
#include "uninstaller/RemovalSteps.h"
#include "uninstaller/UninstallList.h"
#include "uninstaller/UninstallTexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace ferrowind::uninstall {

namespace {

constexpr int kClientWidth = 496;
constexpr int kClientHeight = 360;

QLabel* addLabel(QWidget* parent, const QString& text, const QRect& geometry, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

void addRule(QWidget* parent, int top) {
  auto* rule = new QFrame(parent);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  rule->setGeometry(0, top, kClientWidth, 2);
}

}  // namespace

TFormUninstall::TFormUninstall(QString programFilePath, UninstallDelays delays, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_programFilePath(std::move(programFilePath)),
      m_delays(delays) {
  setObjectName(QStringLiteral("TFormUninstall"));
  setWindowTitle(QLatin1String(kWindowCaption));
  setFixedSize(kClientWidth, kClientHeight);
  buildControls();
}

void TFormUninstall::buildControls() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setGeometry(0, 0, kClientWidth, 64);
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel->setPalette(white);

  addLabel(panel, QLatin1String(kStatusTitle), QRect(16, 10, 400, 16), true);
  addLabel(panel, QLatin1String(kPleaseWaitLine1), QRect(32, 28, 440, 16));
  addLabel(panel, QLatin1String(kPleaseWaitLine2), QRect(32, 44, 440, 16));

  addRule(this, 64);

  addLabel(this, QLatin1String(kWorkingText), QRect(24, 96, 448, 16));

  Label30 = addLabel(this, QString(), QRect(24, 124, 448, 16));
  Label30->setObjectName(QStringLiteral("Label30"));

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(24, 148, 448, 18);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);

  addRule(this, 306);

  Button1 = new QPushButton(QLatin1String(kCancelText), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(397, 322, 75, 25);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->hide();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // Only the interval is set here; showEvent starts the timer, so the delay counts from the
  // window's appearance.
  Timer1->setInterval(m_delays.startTimerMs);
  connect(Timer1, &QTimer::timeout, this, &TFormUninstall::Timer1Timer);
}

bool TFormUninstall::prepare() {
  // The question comes before the list is read, so a user who declines sees no error about the
  // list.
  if (asksBeforeRemoving(m_programFilePath)) {
    QMessageBox question(QMessageBox::Question, QLatin1String(kTipCaption),
                         QLatin1String(kQuestionText), QMessageBox::Yes | QMessageBox::No);
    if (question.exec() != QMessageBox::Yes) {
      m_aborted = true;
      return false;
    }
  }

  // The list is looked for beside the program, whatever the working folder is.
  const QString baseFolder = QFileInfo(m_programFilePath).absolutePath() + QLatin1Char('/');
  const std::optional<QStringList> lines = loadListFile(baseFolder + QLatin1String(kListFileName));
  // The header check keeps some other text file of that name from being taken as a list of paths
  // to delete.
  if (!lines || !hasListHeader(*lines)) {
    m_aborted = true;
    QMessageBox refusal(QMessageBox::NoIcon, QLatin1String(kWindowCaption),
                        QLatin1String(kListErrorText), QMessageBox::Ok);
    refusal.exec();
    return false;
  }
  // The header goes in as well and takes row 0, which is why the removal starts at row 1.
  ListBox1->addItems(*lines);
  return true;
}

void TFormUninstall::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events can come more than once, and the removal itself calls show(); the flag lets only
  // the first start the timer.
  if (!m_timerStarted) {
    m_timerStarted = true;
    Timer1->start();
  }
}

void TFormUninstall::closeEvent(QCloseEvent* event) {
  // The removal pauses let window events run; closing then would leave the
  // removal half done behind a vanished window.
  if (m_working) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  // The program does not quit with its last window, so main connects this signal to quit.
  emit finished();
}

void TFormUninstall::Timer1Timer() {
  // The timer repeats, and the pauses below run event loops; left running, it would tick again in
  // the middle of the removal.
  Timer1->stop();
  if (m_aborted) return;
  m_working = true;
  removeListedEntries();

  QMessageBox done(QMessageBox::Question, QLatin1String(kTipCaption), QLatin1String(kDoneText),
                   QMessageBox::Ok, this);
  done.exec();
  // Handles waiting events while closing is still refused, so a close request among them is
  // ignored and does not emit finished() early.
  pauseMs(0);
  // Must be cleared before close(), or closeEvent would ignore that call too.
  m_working = false;
  close();
}

void TFormUninstall::removeListedEntries() {
  const int lineCount = ListBox1->count();
  // Row 0 is the header, so 11 lines give a range of 1 to 10. The max keeps the range valid when
  // the list holds only its header.
  ProgressBar1->setRange(1, std::max(1, lineCount - 1));
  ProgressBar1->reset();
  show();
  // Lets the window paint before the first deletion.
  pauseMs(m_delays.settleMs);

  // Removed on its own, outside the loop over the listed lines.
  removeDesktopEntry(desktopEntryPathFromEnvironment());

  // Lines are worked in list order, and only empty folders can go, so a folder's files have to be
  // listed above it.
  for (int row = 1; row < lineCount; ++row) {
    const UninstallEntry entry = classifyLine(ListBox1->item(row)->text());
    // An entry that is not a full path still moves the progress bar, but nothing is deleted for
    // it.
    const bool removable = isRemovablePath(entry.path);
    switch (entry.kind) {
      case EntryKind::FolderWithParents:
        pauseMs(m_delays.perSubTreeMs);
        if (removable) removeFolderChain(entry.path);
        break;
      case EntryKind::Folder:
        if (removable) removeListedFolder(entry.path);
        break;
      case EntryKind::File:
        Label30->setText(entry.path);
        if (removable) removeListedFile(entry.path);
        // Besides pacing the work, the pause lets the label show the file's name.
        pauseMs(m_delays.perFileMs);
        break;
    }
    ProgressBar1->setValue(row);
  }
}

// A delay of zero or less handles the waiting events once and returns. A longer one runs a local
// event loop until its timer quits it, so user input also arrives in the middle of the removal.
void TFormUninstall::pauseMs(int delayMs) {
  if (delayMs <= 0) {
    QCoreApplication::processEvents();
    return;
  }
  QEventLoop pause;
  QTimer::singleShot(delayMs, &pause, &QEventLoop::quit);
  pause.exec();
}

}  // namespace ferrowind::uninstall
