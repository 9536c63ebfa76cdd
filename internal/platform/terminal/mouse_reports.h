#pragma once
// The terminal's mouse reports (xterm SGR and the older X10 encoding) as input events.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/device.h"

namespace katalox::platform::terminal {

// Button states as the reports so far left them; every report updates them, so a press and
// its release in one read still come out as two events.
struct MouseButtons {
  bool left = false;
  bool right = false;
  bool middle = false;
};

// SGR report "CSI < b ; x ; y M" (press or motion) or "... m" (release); params is "b;x;y".
// Nothing for wheel and extra buttons, or a malformed report.
std::optional<InputEvent> SgrMouseReport(MouseButtons& buttons, std::string_view params,
                                         char final_byte, int rows);
// X10 report "CSI M b x y", each value offset by 32.
std::optional<InputEvent> X10MouseReport(MouseButtons& buttons, std::uint8_t b, std::uint8_t x,
                                         std::uint8_t y, int rows);

}  // namespace katalox::platform::terminal
