#include "controls/BusyState.h"

#include "controls/TForm_wait.h"

#include <QApplication>
#include <QLabel>

namespace ferrowind {

namespace {

bool isPlainLabel(const QWidget* widget) { return widget->metaObject() == &QLabel::staticMetaObject; }

}  // namespace

void EnabledStates::saveAndDisable(QWidget* window, const QStringList& exceptions) {
  m_saved.clear();
  for (QObject* child : window->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow() || isPlainLabel(widget)) continue;
    if (exceptions.contains(widget->objectName())) continue;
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

bool EnabledStates::savedState(const QWidget* control, bool fallback) const {
  for (const auto& [widget, enabled] : m_saved) {
    if (widget == control) return enabled;
  }
  return fallback;
}

QStringList defaultBusyExceptions() {
  return {QStringLiteral("MAIN_BACK"), QStringLiteral("MAIN_BACK2")};
}

BusyState::BusyState(QWidget* window, TForm_wait* waitWindow, ProfileMenu menu, const QStringList& moreExceptions)
    : m_waitWindow(waitWindow) {
  QStringList exceptions = defaultBusyExceptions() + moreExceptions;
  if (menu == ProfileMenu::Keep) exceptions << QStringLiteral("PRO_MENU");
  if (window) m_states.saveAndDisable(window, exceptions);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (m_waitWindow) m_waitWindow->show();
}

BusyState::~BusyState() { release(); }

void BusyState::release() {
  if (!m_active) return;
  m_active = false;
  m_states.restore();
  QApplication::restoreOverrideCursor();
  if (m_waitWindow) m_waitWindow->close();
}

}  // namespace ferrowind
