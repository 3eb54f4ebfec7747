/*
 * Supplies one constant style sheet for whole dialogs; set on the dialog, it reaches the child
 * controls through Qt's cascade.
 */
#include "options/DialogStyle.h"

namespace ferrowind {

// Rules match by widget class, so a new control of a listed class is styled without further work.
// Order matters among the button states: a pressed button is usually hovered too, and of two
// equally specific rules the later one wins, so pressed must follow hover.
QString dialogStyleSheet() {
  return QStringLiteral(
      "QDialog{background:#1F2631;}"
      "QLabel,QCheckBox,QRadioButton{color:#E8EEF5;}"
      "QLabel:disabled,QCheckBox:disabled,QRadioButton:disabled{color:#5A6370;}"
      "QGroupBox{color:#2EC4B6;font-weight:bold;border:1px solid #3A4658;border-radius:5px;"
      "margin-top:9px;padding-top:6px;}"
      "QGroupBox::title{subcontrol-origin:margin;left:8px;padding:0 4px;}"
      "QComboBox,QLineEdit{background:#131820;color:#E8EEF5;border:1px solid #3A4658;border-radius:3px;"
      "padding:1px 6px;selection-background-color:#1B8F85;}"
      "QComboBox:disabled,QLineEdit:disabled{color:#5A6370;background:#1A2029;}"
      "QComboBox QAbstractItemView{background:#1F2631;color:#E8EEF5;selection-background-color:#2EC4B6;"
      "selection-color:#12161D;}"
      "QPushButton{background:#2C3544;color:#E8EEF5;border:1px solid #3A4658;border-radius:4px;padding:3px 10px;}"
      "QPushButton:hover{background:#1B8F85;}"
      "QPushButton:pressed{background:#2EC4B6;color:#12161D;}"
      "QPushButton:disabled{color:#5A6370;background:#232A35;}"
      "QProgressBar{background:#131820;border:1px solid #3A4658;border-radius:3px;}"
      "QProgressBar::chunk{background:#2EC4B6;border-radius:2px;}");
}

}  // namespace ferrowind
