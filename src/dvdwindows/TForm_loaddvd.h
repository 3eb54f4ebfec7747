#pragma once

#include "dvdwindows/LoadDvdDialog.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace ferrowind {

// Asks how to load a DVD: "Main Movie", "All Movies" (with the length a title
// needs to be listed) or "Episodes", and whether to ask again. Created once;
// keeps its choices between loads.
class TForm_loaddvd : public LoadDvdDialog {
  Q_OBJECT
 public:
  explicit TForm_loaddvd(QWidget* parent = nullptr);

  QRadioButton* RadioButton1 = nullptr;  // "Main Movie"
  QRadioButton* RadioButton2 = nullptr;  // "All Movies"
  QRadioButton* RadioButton3 = nullptr;  // "Episodes"
  QLabel* Label2 = nullptr;              // "Min. length:"
  QSpinBox* MinLength_edit = nullptr;    // seconds, 0 = every title
  QCheckBox* CheckBox1 = nullptr;
  QLabel* Label1 = nullptr;              // "Don't Show it Again"

  // Writes LoadDVDMode, LoadDVDEpisodes, LoadDVDMinLength and LoadDVDTip,
  // then closes.
  void Ok_buttonClick();
};

}  // namespace ferrowind
