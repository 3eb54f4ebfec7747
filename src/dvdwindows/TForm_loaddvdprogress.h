#pragma once

#include "dvdwindows/LoadDvdDialog.h"

class QLabel;
class QProgressBar;

namespace ferrowind {

// Shows how far loading a DVD's titles has come; its buttons ask loading to
// stop before the next title.
class TForm_loaddvdprogress : public LoadDvdDialog {
  Q_OBJECT
 public:
  explicit TForm_loaddvdprogress(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

  bool cancelled() const { return m_cancelled; }
  // Centres on the screen and shows the window (not modal); clears the
  // cancel flag.
  void showCentred();
  void setProgress(int position, int maximum, const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  // The close button asks loading to stop, as OK does.
  void closeButtonClicked() override { cancel(); }

 private:
  void cancel();

  bool m_cancelled = false;
};

}  // namespace ferrowind
