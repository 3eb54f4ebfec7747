/*
 * Asks the system's login manager over D-Bus to restart or power off the computer, unless
 * setPowerControl has put another control in its place.
 */
#include "conversionpanel/PowerControl.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace ferrowind {
namespace {
// Null selects the logind control. The pointer is not owned, so its object must live until it is
// replaced.
PowerControl* g_override = nullptr;
}  // namespace

bool LogindPowerControl::request(Action action) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"),
      action == Action::Restart ? QStringLiteral("Reboot") : QStringLiteral("PowerOff"));
  // true: let logind ask for authorisation where its policy wants it.
  call << true;
  // Waits at most 10 seconds; an error or a timeout is no ReplyMessage and gives false.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
  return reply.type() == QDBusMessage::ReplyMessage;
}

PowerControl& powerControl() {
  static LogindPowerControl system;
  return g_override ? *g_override : system;
}

void setPowerControl(PowerControl* control) { g_override = control; }

}  // namespace ferrowind
