#pragma once

#include <QString>

namespace ferrowind {

// Restarting and shutting down the computer. The program uses the system's
// login manager; tests put a recorder in its place.
class PowerControl {
 public:
  enum class Action { Restart, ShutDown };
  virtual ~PowerControl() = default;
  // False when the system refuses; nothing is reported to the user then.
  virtual bool request(Action action) = 0;
};

// logind over the system bus (org.freedesktop.login1.Manager Reboot / PowerOff).
class LogindPowerControl : public PowerControl {
 public:
  bool request(Action action) override;
};

PowerControl& powerControl();
// Replaces the control in use (nullptr returns to the system's); the caller keeps ownership.
void setPowerControl(PowerControl* control);

}  // namespace ferrowind
