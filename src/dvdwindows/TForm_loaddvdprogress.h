#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace ferrowind {

class TVelButton;
class WindowDragger;

// Shows how far loading a DVD's titles has come; its buttons ask loading to
// stop before the next title.
class TForm_loaddvdprogress : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 353;
  static constexpr int kHeight = 152;

  explicit TForm_loaddvdprogress(QWidget* parent = nullptr);

  QLabel* MAIN_BACK = nullptr;
  TVelButton* sys_max = nullptr;
  TVelButton* Ok_button = nullptr;
  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  bool cancelled() const { return m_cancelled; }
  // Centres on the screen and shows the window (not modal); clears the
  // cancel flag.
  void showCentred();
  void setProgress(int position, int maximum, const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void cancel();

  WindowDragger* m_dragger = nullptr;
  bool m_cancelled = false;
};

}  // namespace ferrowind
