#pragma once
// Draws frames of the PC screen on the terminal: only what changed since the last frame, a
// scroll where a block of rows moved, and a notice instead while the terminal is too small
// for the layout.  It makes the bytes; the terminal face writes them.

#include <array>
#include <string>

#include "platform/device.h"
#include "platform/device_config.h"
#include "platform/terminal/cell_colors.h"
#include "platform/terminal/glyph_bytes.h"
#include "platform/terminal/screen_update.h"
#include "platform/terminal/sgr_pen.h"
#include "platform/terminal/terminal_strings.h"

namespace katalox::platform::terminal {

struct PresenterState {
  ColorMode mode = ColorMode::None;
  int colors = 0;
  int direct_indexed = 0;  // see TerminalColor
  TerminalStrings strings;
  SgrSet sgr;
  GlyphBytes glyphs;
  // How each attribute looks, as the bits of a shown cell: by the blink-or-bright switch, then
  // by attribute, for a glyph and for a blank.
  std::array<std::array<ShownCell, 512>, 2> looks{};

  VideoMemory last;  // the last frame presented, redrawn after a resize
  Frame last_frame;
  bool have_frame = false;

  TerminalScreen screen;
  std::array<ShownCell, kColumns * kMaxRows> next{};
  int screen_rows = 0;    // rows of the screen the terminal shows; 0 when it shows none
  int cursor_shown = -1;  // whether the terminal shows its cursor, -1 unknown
  int cursor_at = -1;     // the cell the cursor was last put on, -1 hidden

  // The size the terminal reports.
  int terminal_rows = 0, terminal_cols = 0;

  bool notice = false;  // the too-small notice is up
  int notice_lines = 0, notice_cols = 0;
};

// Picks the colour mode from what the terminal can do and the palette asked for.
void InitPresenter(PresenterState& s, TerminalStrings strings, GlyphBytes glyphs, Palette palette);
// What sets the terminal's palette to the VGA's colours; empty unless the mode does that.
std::string PaletteSequence(const PresenterState& s);
// Remembers the frame and appends what draws it (or the notice).
void PresentFrame(PresenterState& s, const Frame& frame, std::string& out);
// The terminal shows something else now (it was resized, or given back and taken again): the
// next frame is drawn whole.
void ForgetTerminal(PresenterState& s);
// ForgetTerminal, then appends what draws the last frame again.
void RedrawAll(PresenterState& s, std::string& out);
// Whether the notice is up in place of the screen.
inline bool TooSmall(const PresenterState& s) {
  return s.notice;
}

}  // namespace katalox::platform::terminal
