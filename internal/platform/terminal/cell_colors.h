#pragma once
// How a PC text attribute looks on a terminal with a given number of colours.

#include <cstdint>

namespace katalox::platform::terminal {

enum class ColorMode {
  None,         // no colours: bold and reverse only
  Terminal,     // the terminal's own palette
  VgaDirect,    // a direct-colour terminal: the VGA's RGB values in every pair
  VgaRedefined  // the terminal's 16 colours set to the VGA's values
};

// Colours are PC colour numbers (0 black, 1 blue, ... 15 white), already cut down to what
// the terminal can show; the presenter turns them into terminal colours.
struct CellLook {
  int fg = 7;
  int bg = 0;
  bool bold = false;     // a bright foreground on an 8-colour terminal
  bool blink = false;    // bit 7 while it means blink
  bool reverse = false;  // a light background on a terminal without colour
};

CellLook LookOf(std::uint8_t attr, bool bright_background, int colors);

// The terminal's number for a PC colour: the PC puts blue in bit 0 and red in bit 2, the
// terminal the other way round.
int PcToAnsi(int pc);

// The VGA's own colour for a PC colour, as 0xRRGGBB.
std::uint32_t VgaRgb(int pc);

// The colour number the terminal is given for a PC colour.  direct_indexed is 0, or on a
// direct-colour terminal the count of the lowest numbers that still name its palette's slots
// (8, 16 or 256 by its terminfo entry); every number above them is 0xRRGGBB.
int TerminalColor(int pc, ColorMode mode, int direct_indexed);

}  // namespace katalox::platform::terminal
