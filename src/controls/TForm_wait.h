#pragma once

#include "controls/SkinnedDialog.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QLabel;
class QMovie;

namespace ferrowind {

class WindowDragger;

// The wait window shown during long operations: a background and the
// animated "Load.gif" strip, centred over the main window or an editor window.
class TForm_wait : public SkinnedDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 353;
  static constexpr int kHeight = 93;
  static constexpr int kAnimationIntervalMs = 100;

  explicit TForm_wait(QWidget* parent = nullptr);
  ~TForm_wait() override;

  QLabel* Image1 = nullptr;  // the 331 x 10 animation strip
  QTimer Timer1;             // redraws the animation while active

  QMovie* animation() const { return m_movie; }

  // The windows it centres over when shown: the main window, and an editor
  // window while one shows.
  void setMainWindow(QWidget* window) { m_mainWindow = window; }
  void setEditorWindow(QWidget* window) { m_editorWindow = window; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void FormShow();
  void Timer1Timer();

  QMovie* m_movie = nullptr;
  QPointer<QWidget> m_mainWindow;
  QPointer<QWidget> m_editorWindow;
};

}  // namespace ferrowind
