/*
 * Gives the whole application its dark look by two means fed from the same palette constants: a
 * QPalette and a style sheet. applicationStyleSheet() builds the sheet from a template with named
 * colour marks, and applyApplicationLook() sets both on the application. Where a sheet rule sets a
 * colour, it wins over the palette; the palette serves what the rules leave open.
 */
#include "skin/AppLook.h"

#include "skin/Palette.h"

#include <QApplication>
#include <QPalette>

namespace ferrowind::skin {

QString applicationStyleSheet() {
  using namespace palette;
  // Words starting with "@" are marks for the table below; a new one has to be added there, or it
  // reaches Qt as it stands and the rule cannot be parsed. Colours written as hex digits do not
  // follow the palette. Form1, EDIT1 and TaskScroll are object names, so renaming such a widget
  // silently drops its rules. Sizes depend on each other: the radio indicator is 12px plus two 2px
  // borders, 16px in all, and its radius of 8px is half of that, which makes it round.
  QString sheet = QStringLiteral(
      // Popups and boxes.
      "QMenu{background:@panel;color:@text;border:1px solid @border;border-radius:6px;padding:4px;}"
      "QMenu::item{padding:6px 22px 6px 14px;border-radius:4px;}"
      "QMenu::item:selected{background:@accent;color:#12161D;}"
      "QMenu::item:disabled{color:@disabled;}"
      "QMenu::separator{height:1px;background:@border;margin:4px 8px;}"
      "QMenu::indicator{width:12px;height:12px;}"
      "QToolTip{background:@panel;color:@text;border:1px solid @border;padding:4px;}"
      "QMessageBox,QDialog{background:@bodyBottom;}"
      "QMessageBox QLabel{color:@text;}"
      "QMessageBox QPushButton,QDialog QPushButton{background:@panelLight;color:@text;border:1px solid @border;"
      "border-radius:4px;padding:4px 16px;min-width:64px;}"
      "QMessageBox QPushButton:hover,QDialog QPushButton:hover{border-color:@accent;}"
      "QMessageBox QPushButton:focus,QDialog QPushButton:focus{border:2px solid @accent;}"
      // The main window's controls.
      "QWidget#Form1 QComboBox{background:@panel;color:@text;border:1px solid @border;border-radius:3px;"
      "padding:1px 4px;font-size:11px;}"
      "QWidget#Form1 QComboBox:hover,QWidget#Form1 QComboBox:focus{border-color:@accent;}"
      "QWidget#Form1 QComboBox:disabled{color:@disabled;background:@bodyBottom;}"
      "QWidget#Form1 QComboBox::drop-down{border:none;width:14px;}"
      "QWidget#Form1 QComboBox::down-arrow{image:none;}"
      "QComboBox QAbstractItemView{background:@panel;color:@text;selection-background-color:@accentDark;"
      "selection-color:@text;border:1px solid @border;}"
      "QWidget#Form1 QCheckBox{color:@text;font-size:11px;}"
      "QWidget#Form1 QCheckBox:disabled{color:@disabled;}"
      "QWidget#Form1 QCheckBox:focus{color:@accent;}"
      "QCheckBox::indicator{width:13px;height:13px;border:1px solid @textDim;border-radius:3px;background:@panel;}"
      "QCheckBox::indicator:checked{background:@accent;border-color:@accentDark;}"
      "QCheckBox::indicator:focus{border:2px solid @accent;}"
      "QCheckBox::indicator:disabled{border-color:@disabled;background:@bodyBottom;}"
      // A round indicator that shows on the dark ground also when not chosen.
      "QRadioButton::indicator{width:12px;height:12px;border:2px solid @textDim;border-radius:8px;background:@panel;}"
      "QRadioButton::indicator:checked{background:qradialgradient(cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,"
      "stop:0 @accent,stop:0.55 @accent,stop:0.6 @panel,stop:1 @panel);border-color:@accent;}"
      "QRadioButton::indicator:focus{border-color:@accent;}"
      "QRadioButton::indicator:disabled{border-color:@disabled;}"
      "QWidget#Form1 QLabel{color:@text;font-size:11px;}"
      "QWidget#Form1 QLabel:disabled{color:@disabled;}"
      "QLineEdit#EDIT1{background:#131820;color:@text;border:none;border-radius:3px;padding:1px 6px;"
      "selection-background-color:@accentDark;}"
      "QLineEdit#EDIT1:focus{border:1px solid @accent;}"
      // The task list's scroll strip.
      "QScrollArea#TaskScroll{background:transparent;}"
      "QScrollArea#TaskScroll QScrollBar:vertical{background:@panel;width:17px;margin:0;border-radius:8px;}"
      "QScrollArea#TaskScroll QScrollBar::handle:vertical{background:@accent;min-height:24px;border-radius:6px;"
      "margin:2px 3px;}"
      "QScrollArea#TaskScroll QScrollBar::handle:vertical:hover{background:#5FE0D3;}"
      "QScrollArea#TaskScroll QScrollBar::add-line:vertical,QScrollArea#TaskScroll QScrollBar::sub-line:vertical"
      "{height:0;}"
      "QScrollArea#TaskScroll QScrollBar::add-page:vertical,QScrollArea#TaskScroll QScrollBar::sub-page:vertical"
      "{background:none;}");
  // The order of the rows matters wherever one mark begins another: "@textDim" stands before
  // "@text" and "@accentDark" before "@accent". If "@text" came first, "@textDim" would turn into
  // a colour followed by "Dim". name() writes "#rrggbb" without alpha, so a translucent palette
  // colour would come out opaque.
  const struct {
    const char* name;
    const QColor& colour;
  } colours[] = {{"@panelLight", kPanelLight}, {"@panel", kPanel},       {"@textDim", kTextDim},
                 {"@text", kText},             {"@border", kBorder},     {"@accentDark", kAccentDark},
                 {"@accent", kAccent},         {"@disabled", kDisabled}, {"@bodyBottom", kBodyBottom}};
  // Longer names first, so that "@panel" does not eat "@panelLight".
  for (const auto& c : colours) sheet.replace(QLatin1String(c.name), c.colour.name());
  return sheet;
}

void applyApplicationLook(QApplication& app) {
  // Starting from the current palette keeps the roles that are not set here, such as links, as the
  // style chose them.
  QPalette look = app.palette();
  look.setColor(QPalette::Window, palette::kBodyBottom);
  look.setColor(QPalette::WindowText, palette::kText);
  look.setColor(QPalette::Base, palette::kPanel);
  look.setColor(QPalette::AlternateBase, palette::kPanelLight);
  look.setColor(QPalette::Text, palette::kText);
  look.setColor(QPalette::Button, palette::kPanelLight);
  look.setColor(QPalette::ButtonText, palette::kText);
  look.setColor(QPalette::ToolTipBase, palette::kPanel);
  look.setColor(QPalette::ToolTipText, palette::kText);
  // The same pair of colours as the selection in the combo lists of the sheet, so selected text
  // looks alike in widgets that no rule covers.
  look.setColor(QPalette::Highlight, palette::kAccentDark);
  look.setColor(QPalette::HighlightedText, palette::kText);
  look.setColor(QPalette::PlaceholderText, palette::kTextDim);
  // setColor() without a group writes the active, inactive and disabled groups alike. The disabled
  // colours therefore have to come after the general ones, or they would be overwritten and
  // disabled text would look enabled.
  look.setColor(QPalette::Disabled, QPalette::Text, palette::kDisabled);
  look.setColor(QPalette::Disabled, QPalette::WindowText, palette::kDisabled);
  look.setColor(QPalette::Disabled, QPalette::ButtonText, palette::kDisabled);
  app.setPalette(look);
  // This replaces any sheet set on the application before, so further application-wide rules
  // belong in the template rather than in a second call.
  app.setStyleSheet(applicationStyleSheet());
}

}  // namespace ferrowind::skin
