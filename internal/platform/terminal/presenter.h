#pragma once
// Draws frames of the PC screen on the ncurses screen: only the cells that changed since the
// last frame, and a notice instead while the terminal is too small for the layout.

#include <array>
#include <cstdint>

#include "platform/device.h"
#include "platform/device_config.h"
#include "platform/terminal/cell_colors.h"

namespace katalox::platform::terminal {

struct PresenterState {
  ColorMode mode = ColorMode::None;
  int colors = 0;
  int direct_indexed = 0;                // see TerminalColor
  bool pair0_resets_attributes = false;  // the terminal's string for pair 0 turns bold off
  bool pair0_default = false;            // pair 0 is the terminal's own colours
  int pair_limit = 0;
  std::array<std::array<short, 16>, 16> pairs{};  // by PC foreground and background; 0 = none yet
  short next_pair = 1;

  VideoMemory last;  // the last frame presented, redrawn after a resize
  Frame last_frame;
  bool have_frame = false;

  std::array<std::uint16_t, kColumns * kMaxRows> shown{};  // character | attribute << 8
  bool shown_valid = false;
  int shown_rows = 0;
  bool shown_bright = false;
  int cursor_shown = -1;  // curs_set state, -1 unknown
  int cursor_at = -1;     // the cell the cursor was last put on, -1 hidden

  // The size the terminal reports, which ncurses is told only up to 80 x 50; 0 when unknown.
  int terminal_rows = 0, terminal_cols = 0;

  bool notice = false;  // the too-small notice is up
  int notice_lines = 0, notice_cols = 0;
};

// After newterm: starts colours and picks the colour mode.
void InitPresenter(PresenterState& s, Palette palette);
// Remembers the frame and draws it (or the notice) now.
void PresentFrame(PresenterState& s, const Frame& frame);
// The terminal's size changed (ncurses already knows): draw everything again.
void RedrawAll(PresenterState& s);
// Whether the notice is up in place of the screen.
inline bool TooSmall(const PresenterState& s) {
  return s.notice;
}

}  // namespace katalox::platform::terminal
