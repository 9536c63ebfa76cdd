#pragma once
// The program's view of the mouse: whether a driver is there, and what WaitKey read last.

#include <cstdint>

#include "platform/machine.h"

namespace katalox {

struct MouseState {
  bool MousePresent = false;
  std::uint16_t MouseX = 0;  // last read by WaitKey, driver units
  std::uint16_t MouseY = 0;
  bool MouseLeft = false;
  bool MouseRight = false;
  bool MouseMiddle = false;
};

// Looks for a driver and resets it when there is one.
void InitMouse(platform::Machine& m, MouseState& s);

}  // namespace katalox
