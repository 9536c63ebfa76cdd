#pragma once
// The classic mouse driver's services over the driver state: reset, show and hide, reads,
// position and ranges.  Callers test that a driver is present first.

#include <cstdint>

#include "platform/machine.h"

namespace katalox::platform {

void ResetMouse(platform::Machine& m);
void ShowMouse(platform::Machine& m);
void HideMouse(platform::Machine& m);
// Where the pointer is, in driver units (eight to a cell), and which buttons are down.
// in_range is false while the place the mouse last reported lies beyond the ranges or off the
// screen, and x, y are only the nearest place in them.
struct MouseReport {
  std::uint16_t x = 0, y = 0;
  bool left = false, middle = false, right = false;
  bool in_range = true;
};

MouseReport ReadMouse(platform::Machine& m);
void SetMousePos(platform::Machine& m, std::uint16_t x, std::uint16_t y);
void SetMouseXRange(platform::Machine& m, std::uint16_t max, std::uint16_t min);
void SetMouseYRange(platform::Machine& m, std::uint16_t max, std::uint16_t min);

}  // namespace katalox::platform
