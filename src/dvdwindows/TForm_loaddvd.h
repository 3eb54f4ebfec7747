#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace ferrowind {

class TVelButton;
class WindowDragger;

// Asks how to load a DVD: "Main Movie", "All Movies" (with the length a title
// needs to be listed) or "Episodes", and whether to ask again. Created once;
// keeps its choices between loads.
class TForm_loaddvd : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 353;
  static constexpr int kHeight = 152;

  explicit TForm_loaddvd(QWidget* parent = nullptr);

  QLabel* MAIN_BACK = nullptr;
  TVelButton* sys_max = nullptr;
  TVelButton* Ok_button = nullptr;
  QRadioButton* RadioButton1 = nullptr;  // "Main Movie"
  QRadioButton* RadioButton2 = nullptr;  // "All Movies"
  QRadioButton* RadioButton3 = nullptr;  // "Episodes"
  QLabel* Label2 = nullptr;              // "Min. length:"
  QSpinBox* MinLength_edit = nullptr;    // seconds, 0 = every title
  QCheckBox* CheckBox1 = nullptr;
  QLabel* Label1 = nullptr;              // "Don't Show it Again"

  // Centres on the screen and runs modally.
  int showCentred();

  // Writes LoadDVDMode, LoadDVDEpisodes, LoadDVDMinLength and LoadDVDTip,
  // then closes.
  void Ok_buttonClick();

 private:
  WindowDragger* m_dragger = nullptr;
};

}  // namespace ferrowind
