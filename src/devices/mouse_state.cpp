/*
 * Clears the mouse state, notes whether a driver is installed and resets it if so.
 */
#include "devices/mouse_state.h"

#include "platform/mouse_driver.h"

namespace katalox {

void InitMouse(platform::Machine& m, MouseState& s) {
  s = MouseState{};
  s.MousePresent = m.mouse.installed;
  if (s.MousePresent) platform::ResetMouse(m);
}

}  // namespace katalox
