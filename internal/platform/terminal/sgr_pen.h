#pragma once
// How the next characters look: the terminal's strings for each attribute and colour, joined
// into one sequence where all of them are plain SGR, and the pen that remembers what is set.

#include <array>
#include <string>

#include "platform/terminal/cell_colors.h"
#include "platform/terminal/terminal_strings.h"

namespace katalox::platform::terminal {

struct SgrPiece {
  std::string text;    // the terminal's string; empty where it has none
  std::string params;  // what stands between CSI and "m", when text is nothing more
  bool joinable = false;
};
SgrPiece MakeSgrPiece(std::string text);

struct SgrSet {
  std::string reset;  // sgr0; empty where the terminal has none
  // reset as before + CSI [0] m + after, so that the settings after it can join its CSI.
  std::string reset_before, reset_after;
  bool reset_joinable = false;
  SgrPiece bold, blink, reverse;
  std::array<SgrPiece, 16> fg, bg;  // by PC colour
  bool colours = false;
};
SgrSet MakeSgrSet(const TerminalStrings& strings, ColorMode mode, int direct_indexed);

// What the terminal draws the next characters with.  Colours are PC colours, -1 the terminal's
// own; known is false until something has been set since the terminal was last out of sight.
struct Pen {
  int fg = -1, bg = -1;
  bool bold = false, blink = false, reverse = false;
  bool known = false;
};

// Appends what makes the terminal draw as look does, and notes it in pen.  A foreground below
// 0 leaves the pen's as it is (a blank shows none).
void SetPen(const SgrSet& set, Pen& pen, const CellLook& look, std::string& out);
// Back to the terminal's own colours and no attributes.
void ResetPen(const SgrSet& set, Pen& pen, std::string& out);

}  // namespace katalox::platform::terminal
