/*
 * Blocks a window during long work and undoes it on release() or destruction, whichever comes
 * first. EnabledStates remembers each disabled widget's earlier state, while BusyState adds the
 * wait cursor and the optional wait window.
 */
#include "controls/BusyState.h"

#include "controls/TForm_wait.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>

namespace ferrowind {

namespace {

bool isPlainLabel(const QWidget* widget) { return widget->metaObject() == &QLabel::staticMetaObject; }

}  // namespace

void EnabledStates::saveAndDisable(QWidget* window, const std::vector<const QWidget*>& keepEnabled) {
  m_saved.clear();
  for (QObject* child : window->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Only direct children are visited, since Qt disables a widget's descendants along with it.
    if (!widget || widget->isWindow() || isPlainLabel(widget)) continue;
    if (std::find(keepEnabled.begin(), keepEnabled.end(), widget) != keepEnabled.end()) continue;
    // Saved before disabling, so a widget that was already disabled stays so after restore().
    m_saved.emplace_back(widget, widget->isEnabled());
    widget->setEnabled(false);
  }
}

void EnabledStates::restore() {
  for (auto& [widget, enabled] : m_saved) {
    if (widget) widget->setEnabled(enabled);
  }
  m_saved.clear();
}

BusyState::BusyState(QWidget* window, TForm_wait* waitWindow, const std::vector<const QWidget*>& keepEnabled)
    : m_waitWindow(waitWindow) {
  if (window) m_states.saveAndDisable(window, keepEnabled);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (m_waitWindow) m_waitWindow->show();
}

BusyState::~BusyState() { release(); }

void BusyState::release() {
  // Override cursors form a stack in Qt, so a second release would pop someone else's.
  if (!m_active) return;
  m_active = false;
  m_states.restore();
  QApplication::restoreOverrideCursor();
  if (m_waitWindow) m_waitWindow->close();
}

}  // namespace ferrowind
