#pragma once

#include "startup/SplashFade.h"

#include <QDialog>
#include <QTimer>

class QLabel;

namespace ferrowind {

// The splash: fades in, holds for two seconds, fades out and closes. A click
// while fading in skips to the fade-out; a click while holding ends the hold.
class TLOGO_FLASH : public QDialog {
  Q_OBJECT
 public:
  explicit TLOGO_FLASH(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QTimer Timer1;  // fade step, 30 ms
  QTimer Timer2;  // hold, 2000 ms

  const SplashFade& fade() const { return m_fade; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Timer1Timer();
  void Timer2Timer();
  void Image1Click();
  void applyStep(const SplashFade::Step& step);
  void syncTimers();

  SplashFade m_fade;
  bool m_cursorSet = false;
};

}  // namespace ferrowind
