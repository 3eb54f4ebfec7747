#pragma once

#include <QDialog>
#include <QPixmap>
#include <QRect>

class QLabel;

namespace ferrowind {

class TVelButton;
class WindowDragger;

// Centres a window on the primary screen (integer division).
void centreOnScreen(QWidget& window);
// Centres a dialog and runs it modally: how the program's dialogs are shown.
int showCentredModal(QDialog& dialog);

// The program's own frameless windows: a fixed size, a background picture
// drawn for it (dragging it moves the window), the rounded region, and
// optionally the skin's close button.
class SkinnedDialog : public QDialog {
  Q_OBJECT
 public:
  SkinnedDialog(const QSize& size, const QPixmap& background, Qt::WindowFlags extraFlags = {},
                QWidget* parent = nullptr);

  // Centres on the screen and runs modally.
  int showCentred() { return showCentredModal(*this); }

  QLabel* MAIN_BACK = nullptr;

 protected:
  // The skin's close button at `place`; a click calls closeButtonClicked().
  TVelButton* addCloseButton(const QRect& place);
  // Closes the window; a window whose close button means more says so here.
  virtual void closeButtonClicked() { close(); }

 private:
  WindowDragger* m_dragger = nullptr;
};

}  // namespace ferrowind
