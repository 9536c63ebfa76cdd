#pragma once
// Bringing the terminal from what it shows to the next frame: a scroll where a block of rows
// moved, then cursor moves, pen changes and glyphs for the cells that still differ, all into
// one buffer that goes out in one write.

#include <array>
#include <string>

#include "platform/device.h"
#include "platform/terminal/glyph_bytes.h"
#include "platform/terminal/sgr_pen.h"
#include "platform/terminal/shown_cell.h"
#include "platform/terminal/terminal_strings.h"

namespace katalox::platform::terminal {

struct UpdateContext {
  const TerminalStrings& strings;
  const SgrSet& sgr;
  const GlyphBytes& glyphs;
  int terminal_rows = 0, terminal_cols = 0;
};

// What the terminal shows, as far as this program knows.
struct TerminalScreen {
  std::array<ShownCell, kColumns * kMaxRows> cells;
  Pen pen;
  int row = -1, col = -1;  // the cursor; -1 where it is not known
};

// Nothing known: after the start, a resume, or anything else that wrote to the terminal.
void ForgetScreen(TerminalScreen& s);
// Blanks the whole terminal in its own colours.
void ClearScreen(const UpdateContext& c, TerminalScreen& s, std::string& out);
// Brings rows x kColumns cells of the terminal to next; the cursor is left where the last
// write put it.
void UpdateCells(const UpdateContext& c, TerminalScreen& s, const ShownCell* next, int rows,
                 std::string& out);
// Puts the cursor on a cell the cheapest way.
void MoveCursor(const UpdateContext& c, TerminalScreen& s, int row, int col, std::string& out);
// The scroll region as the whole terminal.
std::string FullScrollRegion(const UpdateContext& c);

}  // namespace katalox::platform::terminal
