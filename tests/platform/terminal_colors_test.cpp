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

}  // namespace
}  // namespace katalox::platform::terminal
