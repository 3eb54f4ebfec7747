#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace ferrowind {

// The enabled state of a window's direct child controls, one entry per
// control in child order.
class EnabledStates {
 public:
  // Saves and disables every direct child widget of `window` except plain
  // labels and the controls in `keepEnabled`.
  void saveAndDisable(QWidget* window, const std::vector<const QWidget*>& keepEnabled);
  // Gives every saved control its saved state back; controls deleted meanwhile
  // are skipped. The table is emptied.
  void restore();
  bool isEmpty() const { return m_saved.empty(); }

 private:
  std::vector<std::pair<QPointer<QWidget>, bool>> m_saved;
};

class TForm_wait;

// A long operation on the main window: while it lives the window's controls
// are disabled (labels and `keepEnabled` excepted), the cursor is the
// hourglass and the wait window (when one is given) shows. Everything is given
// back when it ends, also on an error.
class BusyState {
 public:
  BusyState(QWidget* window, TForm_wait* waitWindow, const std::vector<const QWidget*>& keepEnabled = {});
  ~BusyState();
  BusyState(const BusyState&) = delete;
  BusyState& operator=(const BusyState&) = delete;

  // Ends the busy state early (the destructor then does nothing).
  void release();

 private:
  EnabledStates m_states;
  QPointer<TForm_wait> m_waitWindow;
  bool m_active = true;
};

}  // namespace ferrowind
