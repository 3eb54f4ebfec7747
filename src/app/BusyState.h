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

// A long operation on the main window: while it lives the window's controls
// are disabled, the cursor is the hourglass and (usually) the wait window
// shows. Everything is given back when it ends, also on an error.
class BusyState {
 public:
  enum class WaitWindow { Show, Hide };
  enum class ProfileMenu { Disable, Keep };

  explicit BusyState(QWidget* window, WaitWindow wait = WaitWindow::Show,
                     ProfileMenu menu = ProfileMenu::Disable, const QStringList& moreExceptions = {});
  ~BusyState();
  BusyState(const BusyState&) = delete;
  BusyState& operator=(const BusyState&) = delete;

  // Ends the busy state early (the destructor then does nothing).
  void release();

 private:
  EnabledStates m_states;
  bool m_waitShown = false;
  bool m_active = true;
};

}  // namespace ferrowind
