#pragma once
// The mouse interface over the driver: every caller tests MousePresent first.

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

void InitMouse(platform::Machine& m, MouseState& s);
void ResetMouse(platform::Machine& m);
void ShowMouse(platform::Machine& m);
void HideMouse(platform::Machine& m);
// Where the pointer is, in driver units (eight to a cell), and which buttons are down.
struct MouseReport {
  std::uint16_t x = 0, y = 0;
  bool left = false, middle = false, right = false;
};

MouseReport ReadMouse(platform::Machine& m);
void SetMousePos(platform::Machine& m, std::uint16_t x, std::uint16_t y);
void SetMouseXRange(platform::Machine& m, std::uint16_t max, std::uint16_t min);
void SetMouseYRange(platform::Machine& m, std::uint16_t max, std::uint16_t min);

}  // namespace katalox
