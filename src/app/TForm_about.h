#pragma once

#include "common/ProgramVersion.h"

#include <QDialog>

class QLabel;

namespace ferrowind {

class TVelButton;
class WindowDragger;

// The about window: version and the links into the help file.
class TForm_about : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 431;
  static constexpr int kHeight = 267;

  explicit TForm_about(QWidget* parent = nullptr);

  QLabel* MAIN_BACK = nullptr;
  QLabel* ver = nullptr;
  QLabel* Label_home = nullptr;      // "HomePage:"
  QLabel* homepage_link = nullptr;
  QLabel* Label_product = nullptr;   // "Product Info:"
  QLabel* product_link = nullptr;
  TVelButton* close_button = nullptr;

  // Centres on the screen and runs modally.
  int showCentred();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowDragger* m_dragger = nullptr;
};

}  // namespace ferrowind
