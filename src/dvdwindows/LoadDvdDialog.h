#pragma once

#include "controls/SkinnedDialog.h"

namespace ferrowind {

class TVelButton;

// The frame the two DVD load windows share: "Load DVD" over the dark body,
// the skin's close button and an OK button in the same places.
class LoadDvdDialog : public SkinnedDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 353;
  static constexpr int kHeight = 152;

  TVelButton* sys_max = nullptr;
  TVelButton* Ok_button = nullptr;

 protected:
  // `withBarGroove` draws the groove the progress bar runs in.
  LoadDvdDialog(bool withBarGroove, Qt::WindowFlags extraFlags, QWidget* parent);
};

}  // namespace ferrowind
