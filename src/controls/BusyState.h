#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

namespace ferrowind {

// The enabled state of a window's direct child controls, one entry per
// control in child order.
class EnabledStates {
 public:
  // Saves and disables every direct child widget of `window` except plain
  // labels and the controls named in `exceptions` (object names).
  void saveAndDisable(QWidget* window, const QStringList& exceptions);
  // Gives every saved control its saved state back; controls deleted meanwhile
  // are skipped. The table is emptied.
  void restore();
  bool isEmpty() const { return m_saved.empty(); }
  // The saved state of a control, or `fallback` when it was not saved.
  bool savedState(const QWidget* control, bool fallback) const;

 private:
  std::vector<std::pair<QPointer<QWidget>, bool>> m_saved;
};

// The controls a busy window never disables: the backgrounds of the main
// window (compact and expanded).
QStringList defaultBusyExceptions();

class TForm_wait;

// A long operation on the main window: while it lives the window's controls
// are disabled, the cursor is the hourglass and the wait window (when one is
// given) shows. Everything is given back when it ends, also on an error.
class BusyState {
 public:
  enum class ProfileMenu { Disable, Keep };

  BusyState(QWidget* window, TForm_wait* waitWindow, ProfileMenu menu = ProfileMenu::Disable,
            const QStringList& moreExceptions = {});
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
