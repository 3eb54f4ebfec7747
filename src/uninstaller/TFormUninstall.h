#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ferrowind::uninstall {

// The pauses of the removal. The defaults are the program's; tests pass zeros.
struct UninstallDelays {
  int startTimerMs = 1000;   // from showing the window to the start of the work
  int settleMs = 200;        // after the first paint, before anything is removed
  int perSubTreeMs = 1000;   // before each "<SDIR>" entry
  int perFileMs = 10;        // after each file
};

// The uninstaller's one window. Its owner calls prepare(); when that returns
// true it shows the window, and the first timer tick does the removal, shows
// the final message and closes the window, which emits finished().
class TFormUninstall : public QWidget {
  Q_OBJECT

 public:
  explicit TFormUninstall(QString programFilePath, UninstallDelays delays = {},
                          QWidget* parent = nullptr);

  // Asks the question (only under the asking name) and loads the list.
  // False when the user declined or the list was refused: nothing is removed
  // and the program ends.
  bool prepare();

  bool aborted() const { return m_aborted; }
  bool working() const { return m_working; }

  QLabel* Label30 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button1 = nullptr;     // "Cancel": has no action
  QListWidget* ListBox1 = nullptr;    // hidden; the lines of the list
  QTimer* Timer1 = nullptr;

 signals:
  void finished();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void Timer1Timer();

 private:
  void buildControls();
  void removeListedEntries();
  // Lets the window paint and handle input for `delayMs` milliseconds.
  void pauseMs(int delayMs);

  QString m_programFilePath;
  UninstallDelays m_delays;
  bool m_aborted = false;
  bool m_working = false;
  bool m_timerStarted = false;
};

}  // namespace ferrowind::uninstall
