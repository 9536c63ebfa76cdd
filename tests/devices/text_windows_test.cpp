/*
 * Tests the window helpers that fill runs of cells, draw titled frames, and save and restore cells
 * or window state. They work on the text layer's current window, so each test sets one first and
 * then looks at the screen or at the stored window edges. DrawFrame also leaves the window shrunk
 * to the inside of the frame, which changes what later calls on cells cover.
 */
#include "devices/text_windows.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/text_layer.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox {
namespace {

using testing::AttrAt;
using testing::MakeTestProgram;
using testing::RowText;
using testing::ScreenDump;
using testing::TextAt;

TEST(TextWindows, PutCharsClipsToTheWindowRow) {
  struct Case {
    const char* name;
    int x, y, count;
    // The string starts one column left of the window, so its first character and last three lie
    // outside. Starting at x 8, a run of 5 covers columns 28 to 30 and loses 2 cells, which gives
    // eight dots, three x's and three dots.
    std::string row3;  // columns 20 to 33 of screen row 3 afterwards
  };
  // The window is columns 21 to 30, rows 3 to 5.
  const Case cases[] = {
      {"cut at the right edge", 1, 1, 15, ".xxxxxxxxxx..."},
      {"from the middle", 8, 1, 5, "........xxx..."},
      {"row below the window", 1, 4, 3, ".............."},
      {"column zero", 0, 1, 3, ".............."},
      {"row zero", 1, 0, 3, ".............."},
      {"right of the window", 11, 1, 3, ".............."},
      {"no cells", 1, 1, 0, ".............."},
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram();
    platform::SetWindow(t.m, 1, 1, 80, 25);
    platform::SetTextAttr(t.m, 0x07);
    // Dots make any stray cell visible. The rows reach to 6, one below the window, where a run at
    // window row 4 would land if it were not refused.
    for (int row = 1; row <= 6; ++row) {
      platform::GoToXY(t.m, 1, row);
      platform::WriteText(t.m, std::string(80, '.'));
    }
    platform::SetWindow(t.m, 21, 3, 30, 5);
    // Puts the cursor away from the window's corner, so that a PutChars that moved it would be
    // noticed.
    platform::GoToXY(t.m, 2, 2);
    PutChars(t.m, c.x, c.y, c.count, 'x', 0x5A);
    EXPECT_EQ(TextAt(t.p, 20, 3, 14), c.row3) << c.name;
    EXPECT_EQ(RowText(t.p, 6), std::string(80, '.')) << c.name;
    // Cells cut off at the right edge must not continue in the next row.
    EXPECT_EQ(TextAt(t.p, 20, 4, 14), std::string(14, '.')) << c.name;
    EXPECT_EQ(platform::WhereX(t.m), 2) << c.name;  // the cursor stays
    EXPECT_EQ(platform::TextAttr(t.m), 0x07) << c.name;
  }
  auto t = MakeTestProgram();
  platform::SetWindow(t.m, 21, 3, 30, 5);
  // Window column 7, row 3 is screen column 27, row 5. Only 4 of the 9 cells fit before column 30,
  // and the text read back includes a blank on either side of them.
  PutChars(t.m, 7, 3, 9, 0xB0, 0x17);
  EXPECT_EQ(TextAt(t.p, 26, 5, 6), " ░░░░ ");
  EXPECT_EQ(AttrAt(t.p, 27, 5), 0x17);
}

TEST(TextWindows, DrawFrameCentresTheTitleAndShrinksTheWindow) {
  auto t = MakeTestProgram();
  platform::SetWindow(t.m, 11, 4, 30, 8);  // 20 x 5
  DrawFrame(t.m, "HELP", DoubleFrame, 0x1E, 0x17);
  // Between the corners are 18 cells, and the 4 letters leave 14, so 7 go on each side. The title
  // therefore starts at screen column 19.
  EXPECT_EQ(TextAt(t.p, 11, 4, 20), "╔═══════HELP═══════╗") << ScreenDump(t.p);
  EXPECT_EQ(AttrAt(t.p, 19, 4), 0x1E);  // title in columns 9 to 12 of the box
  EXPECT_EQ(AttrAt(t.p, 18, 4), 0x17);
  EXPECT_EQ(TextAt(t.p, 11, 5, 20), "║                  ║");
  EXPECT_EQ(TextAt(t.p, 11, 8, 20), "╚══════════════════╝");
  EXPECT_EQ(AttrAt(t.p, 30, 8), 0x17);
  // The edges count from zero: 11 to 28 are screen columns 12 to 29, and 4 to 6 are rows 5 to 7.
  // That leaves 18 by 3 cells of two bytes each, the area inside the frame.
  EXPECT_EQ(t.m.text.min_col, 11);
  EXPECT_EQ(t.m.text.min_row, 4);
  EXPECT_EQ(t.m.text.max_col, 28);
  EXPECT_EQ(t.m.text.max_row, 6);
  EXPECT_EQ(WindowBytes(t.m), 2 * 18 * 3);
}

TEST(TextWindows, TitlesAreCutToFitBetweenTheCorners) {
  struct Case {
    int width;
    std::string title;
    std::string top;
  };
  // An odd remainder puts the extra cell on the right: width 12 has 10 inner cells, and ODD leaves
  // 7, split 3 and 4. Titles also stop at 63 characters: width 70 has 68 inner cells, so 5 remain,
  // split 2 and 3.
  const Case cases[] = {
      {10, "ABCDEFGHIJKL", "┌ABCDEFGH┐"},
      {12, "ODD", "┌───ODD────┐"},
      {8, "", "┌──────┐"},  // an empty title leaves the edge unbroken
      {70, std::string(70, 'T'), "┌──" + std::string(63, 'T') + "───┐"},
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram();
    platform::SetWindow(t.m, 1, 1, c.width, 3);
    DrawFrame(t.m, c.title, SingleFrame, 0x07, 0x07);
    EXPECT_EQ(TextAt(t.p, 1, 1, c.width), c.top) << c.width;
  }
}

TEST(TextWindows, SavedCellsComeBackExactly) {
  auto t = MakeTestProgram();
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      // The character varies with column and row and the attribute with the row, so cells restored
      // to a shifted place would not match.
      platform::PutCell(t.m, col, row, static_cast<std::uint8_t>(col + row),
                        static_cast<std::uint8_t>(row));
    }
  }
  const platform::VideoMemory before = t.m.video;
  platform::SetWindow(t.m, 5, 3, 44, 12);
  std::vector<std::uint8_t> cells;
  SaveWindowCells(t.m, cells);
  EXPECT_EQ(cells.size(), WindowBytes(t.m));
  EXPECT_EQ(cells.size(), 2u * 40 * 10);
  // Cells are saved from the window's top left corner, character before attribute. Column 5, row 3
  // is 4 and 2 counted from zero, which gives character 6 and attribute 2.
  EXPECT_EQ(cells[0], 4 + 2);
  EXPECT_EQ(cells[1], 2);
  FillWindow(t.m, 0xB1, 0x30);
  EXPECT_EQ(TextAt(t.p, 5, 3, 1), "▒");
  EXPECT_EQ(AttrAt(t.p, 44, 12), 0x30);
  EXPECT_NE(TextAt(t.p, 45, 12, 1), "▒");
  RestoreWindowCells(t.m, cells);
  // Compares the whole video memory, so it also fails if the fill or the restore touched a cell
  // outside the window.
  EXPECT_EQ(0, std::memcmp(before.bytes, t.m.video.bytes, sizeof before.bytes));
}

TEST(TextWindows, AFrameOnANarrowWindowLeavesNoCellsToMove) {
  auto t = MakeTestProgram();
  // The side borders take up a window of one or two columns entirely, so no cell remains inside.
  // Saving, filling and restoring must then do nothing.
  for (int width : {1, 2}) {
    platform::SetWindow(t.m, 5, 5, 4 + width, 9);
    DrawFrame(t.m, "T", SingleFrame, 0x07, 0x07);
    EXPECT_EQ(WindowBytes(t.m), 0) << width;
    // Copied after the frame is drawn, so the comparison below covers just the fill and the
    // restore.
    const platform::VideoMemory before = t.m.video;
    std::vector<std::uint8_t> cells;
    SaveWindowCells(t.m, cells);
    EXPECT_TRUE(cells.empty());
    FillWindow(t.m, 'x', 0x70);
    RestoreWindowCells(t.m, cells);
    EXPECT_EQ(0, std::memcmp(before.bytes, t.m.video.bytes, sizeof before.bytes)) << width;
  }
}

TEST(TextWindows, WindowStateRoundTrips) {
  auto t = MakeTestProgram();
  platform::SetWindow(t.m, 3, 4, 50, 20);
  platform::GoToXY(t.m, 7, 9);
  platform::SetTextAttr(t.m, 0x9C);
  WindowState saved;
  SaveWindowState(t.m, saved);
  // Changes both the window and the colour, so the values checked below can only come from the
  // saved state.
  platform::SetWindow(t.m, 1, 1, 80, 25);
  platform::SetTextAttr(t.m, 0x07);
  RestoreWindowState(t.m, saved);
  EXPECT_EQ(t.m.text.min_col, 2);
  EXPECT_EQ(t.m.text.max_row, 19);
  EXPECT_EQ(platform::WhereX(t.m), 7);
  EXPECT_EQ(platform::WhereY(t.m), 9);
  // 0x9C has its top bit set, so the attribute must come back as a whole byte and not just its
  // lower seven bits.
  EXPECT_EQ(platform::TextAttr(t.m), 0x9C);
}

}  // namespace
}  // namespace katalox
