#include <gtest/gtest.h>

#include "platform/terminal/cell_colors.h"

namespace katalox::platform::terminal {
namespace {

TEST(CellColors, PcColoursLandOnTheTerminalsInPcOrder) {
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsi(pc), ansi[pc]) << pc;
  EXPECT_EQ(VgaRgb(6), 0xAA5500u);  // brown, not dark yellow
  EXPECT_EQ(VgaRgb(9), 0x5555FFu);
}

TEST(CellColors, BitSevenAndSmallPalettes) {
  struct Case {
    std::uint8_t attr;
    bool bright_background;
    int colors;
    CellLook look;
  };
  const Case cases[] = {
      {0x1F, false, 256, {15, 1, false, false, false}},
      {0x9E, false, 256, {14, 1, false, true, false}},  // blinking yellow on blue
      {0x9E, true, 16, {14, 9, false, false, false}},   // yellow on light blue
      {0x9E, true, 8, {6, 1, true, false, false}},      // 8 colours: bold, dark background
      {0x4F, false, 8, {7, 4, true, false, false}},
      {0x70, false, 2, {7, 0, false, false, true}},  // no colours: reverse for a light background
  };
  for (const Case& c : cases) {
    const CellLook l = LookOf(c.attr, c.bright_background, c.colors);
    EXPECT_EQ(l.fg, c.look.fg) << int(c.attr) << "/" << c.colors;
    EXPECT_EQ(l.bg, c.look.bg) << int(c.attr) << "/" << c.colors;
    EXPECT_EQ(l.bold, c.look.bold) << int(c.attr) << "/" << c.colors;
    EXPECT_EQ(l.blink, c.look.blink) << int(c.attr) << "/" << c.colors;
    EXPECT_EQ(l.reverse, c.look.reverse) << int(c.attr) << "/" << c.colors;
  }
}

// Light cyan (11), white (15), blue (1) and black (0) on each kind of terminal.  A direct-colour
// terminal's lowest numbers name its palette's slots: 0x00000B would be nearly black.
TEST(CellColors, TerminalNumbersOfPcColours) {
  struct Case {
    ColorMode mode;
    int direct_indexed;
    int cyan, white, blue, black;
  };
  const Case cases[] = {
      {ColorMode::Terminal, 0, 14, 15, 4, 0},  // 16 or 256 colours
      {ColorMode::VgaRedefined, 0, 14, 15, 4, 0},
      {ColorMode::Terminal, 8, 0x55FFFF, 0xFFFFFF, 4, 0},  // xterm-direct
      {ColorMode::Terminal, 16, 14, 15, 4, 0},             // xterm-direct16
      {ColorMode::Terminal, 256, 14, 15, 4, 0},            // xterm-direct256
      {ColorMode::VgaDirect, 8, 0x55FFFF, 0xFFFFFF, 0x0000AA, 0x000100},
      {ColorMode::VgaDirect, 256, 0x55FFFF, 0xFFFFFF, 0x0001AA, 0x000100},
  };
  for (const Case& c : cases) {
    const int mode = static_cast<int>(c.mode);
    EXPECT_EQ(TerminalColor(11, c.mode, c.direct_indexed), c.cyan)
        << mode << "/" << c.direct_indexed;
    EXPECT_EQ(TerminalColor(15, c.mode, c.direct_indexed), c.white)
        << mode << "/" << c.direct_indexed;
    EXPECT_EQ(TerminalColor(1, c.mode, c.direct_indexed), c.blue)
        << mode << "/" << c.direct_indexed;
    EXPECT_EQ(TerminalColor(0, c.mode, c.direct_indexed), c.black)
        << mode << "/" << c.direct_indexed;
  }
}

}  // namespace
}  // namespace katalox::platform::terminal
