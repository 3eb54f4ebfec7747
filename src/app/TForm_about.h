#pragma once

#include "common/ProgramVersion.h"
#include "controls/SkinnedDialog.h"

class QLabel;

namespace ferrowind {

class TVelButton;

// The about window: version and the links into the help file.
class TForm_about : public SkinnedDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 431;
  static constexpr int kHeight = 267;

  explicit TForm_about(QWidget* parent = nullptr);

  QLabel* ver = nullptr;
  QLabel* Label_home = nullptr;      // "Help:"
  QLabel* homepage_link = nullptr;
  QLabel* Label_product = nullptr;   // "Product Info:"
  QLabel* product_link = nullptr;
  TVelButton* close_button = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ferrowind
