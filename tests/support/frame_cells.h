#pragma once
// What a terminal should show for a frame, cell by cell, in the terms of VtScreen: for tests
// that compare a terminal (the model, or tmux's screen read back into one) with the frame.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/terminal/cell_colors.h"
#include "support/vt_screen.h"

namespace katalox::testing {

// How the terminal shows the PC's colours and attributes.
struct TerminalLooks {
  int colors = 256;
  platform::terminal::ColorMode mode = platform::terminal::ColorMode::Terminal;
  int direct_indexed = 0;  // see TerminalColor
  bool bold = true, blink = true, reverse = true;
};

VtCell ExpectedCell(const TerminalLooks& looks, std::uint8_t code, std::uint8_t attr,
                    bool bright_background);

// Where the screen differs from the frame's cells (a blank by its background only; the mouse
// pointer as its cell turned over), a line for each of the first few; the cell in the
// terminal's bottom-right corner is left out when skip_corner.
std::vector<std::string> FrameDifferences(const VtScreen& screen, const platform::Frame& frame,
                                          const TerminalLooks& looks, std::size_t most = 5,
                                          bool skip_corner = false);

}  // namespace katalox::testing
