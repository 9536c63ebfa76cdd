// Clicks outside the pointer's range of a screen.  The pointer is held at the range's edge, but
// the user clicked elsewhere: such a click does nothing.  A click whose meaning does not
// depend on where it lands (the right button as Escape) still counts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "frame_session.h"
#include "support/screen.h"

namespace katalox::testing {
namespace {

struct Click {
  MouseButton button;
  int col, row;
};

struct OutsideCase {
  const char* screen;
  int rows;                        // terminal rows: the layout
  std::vector<std::string> open;   // keys from the main menu to the screen
  std::vector<Click> clicks;       // each outside the screen's range
  std::vector<std::string> leave;  // keys back to the main menu
};

// Twenty entries, so that the browse list has rows to open; drive A holds twenty files.
void OpenWithCatalogueAndDisk(TestProgram& t) {
  std::vector<CatalogEntry> entries;
  for (int i = 1; i <= 20; ++i) {
    entries.push_back(MakeEntry(static_cast<std::int16_t>(i), "F" + std::to_string(i)));
  }
  WriteCatalogue(t.dir, entries);
  OpenMainScreen(t);
  const std::filesystem::path disk = t.dir / "disk";
  std::filesystem::create_directories(disk);
  for (int i = 1; i <= 20; ++i) std::ofstream(disk / ("F" + std::to_string(i) + ".DAT")) << i;
  t.m.config.drives[0] = disk.string();
}

class ClickOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(ClickOutside, DoesNothing) {
  const OutsideCase& c = GetParam();
  auto t = MakeTestProgram({.rows = c.rows, .mouse = true});
  OpenWithCatalogueAndDisk(t);
  const std::string settings = SettingsFileText(t.p.settings);
  const std::int16_t next_disk = t.p.catalog.NextDiskNumber;
  for (const std::string& k : c.open) ScriptKey(t.dev, k);
  std::vector<std::uint8_t> before;
  t.dev.Then([&] { before = ScreenCells(t); });
  for (const Click& k : c.clicks) {
    t.dev.Press(k.col, k.row, k.button);
    t.dev.Release(k.col, k.row, k.button);
  }
  t.dev.Then([&] {
    EXPECT_TRUE(ScreenCells(t) == before) << ScreenDump(t.p);
    EXPECT_EQ(t.dev.bells(), 0);
  });
  for (const std::string& k : c.leave) ScriptKey(t.dev, k);
  MainMenuStep(t.p);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(SettingsFileText(t.p.settings), settings);
  EXPECT_EQ(t.p.catalog.NextDiskNumber, next_disk);
  EXPECT_EQ(t.p.catalog.EntryCount(), 20);
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
}

constexpr auto kLeft = MouseButton::Left;
constexpr auto kRight = MouseButton::Right;

INSTANTIATE_TEST_SUITE_P(
    Screens, ClickOutside,
    ::testing::Values(
        // Beside an entry row, on the menu frame above the Down mark, right of the list box.
        OutsideCase{
            "BrowseList", 25, {"e"}, {{kLeft, 5, 6}, {kLeft, 11, 3}, {kLeft, 75, 6}}, {"Esc"}},
        // Above the list box of the taller layout, where its Down mark is held.
        OutsideCase{"BrowseList43Lines", 43, {"e"}, {{kLeft, 11, 5}, {kLeft, 5, 12}}, {"Esc"}},
        // Below the values (the sort line), left of the disk number, right of the drive.
        OutsideCase{"ConfigureScreen",
                    25,
                    {"c"},
                    {{kRight, 50, 20}, {kLeft, 10, 8}, {kRight, 60, 5}},
                    {"Esc"}},
        // Above the sample lines (line 1), left of line 6, below them all.
        OutsideCase{"ColourSetUp",
                    25,
                    {"c", "Down", "Down", "Down", "Down", "Right"},
                    {{kLeft, 70, 2}, {kRight, 10, 12}, {kLeft, 30, 24}},
                    {"Esc", "Esc", "Esc"}},
        // Above the list, with a line tagged: as Enter it would add the line.  Below the
        // screen, which the list's range reaches in this layout, and right of it, where a
        // larger terminal has cells.
        OutsideCase{"ScanList",
                    25,
                    {"a", "d", "Enter", " "},
                    {{kLeft, 30, 3}, {kLeft, 30, 1}, {kLeft, 30, 27}, {kLeft, 85, 10}},
                    {"Esc"}},
        // Left of the first choice, below the last (the ESC row).
        OutsideCase{"PrintMenu", 25, {"p"}, {{kLeft, 20, 5}, {kLeft, 53, 20}}, {"Esc"}}),
    [](const auto& info) { return std::string(info.param.screen); });

// The Sort and Add choice boxes take the row a click is released on, whatever its column; a
// release off the screen of a larger terminal, held at its right edge on that row, closes
// the box instead: no sort (three beeps), no insert-disk prompt.
TEST(PointerRange, AChoiceReleasedOffTheScreenClosesTheBox) {
  struct Case {
    const char* command;
    int press_col;
  };
  for (const Case& c : {Case{"s", 12}, Case{"a", 3}}) {
    auto t = MakeTestProgram({.rows = 25, .mouse = true});
    OpenWithCatalogueAndDisk(t);
    const auto before = ScreenCells(t);
    ScriptKey(t.dev, c.command);
    t.dev.Press(c.press_col, 5);
    t.dev.Release(90, 5);
    MainMenuStep(t.p);
    EXPECT_TRUE(t.dev.ScriptDone()) << c.command;
    EXPECT_EQ(t.dev.bells(), 0) << c.command;
    EXPECT_TRUE(ScreenCells(t) == before) << c.command << "\n" << ScreenDump(t.p);
  }
}

// The right button is Escape in the browse list and the entry form wherever it lands, also
// beyond the list's range: the form closes, then the list.  So it is in the waits for Enter
// or Escape, such as a report's confirmation under the print menu's one-column range.
TEST(PointerRange, ARightClickMeansEscapeAnywhere) {
  auto t = MakeTestProgram({.rows = 25, .mouse = true});
  OpenWithCatalogueAndDisk(t);
  ScriptKey(t.dev, "e");
  ScriptKey(t.dev, "Enter");
  t.dev.Then([&] { EXPECT_TRUE(FindText(t.p, "OLD ENTRY").has_value()) << ScreenDump(t.p); });
  t.dev.RightClick(2, 24);
  t.dev.Then([&] {
    EXPECT_FALSE(FindText(t.p, "OLD ENTRY").has_value()) << ScreenDump(t.p);
    EXPECT_TRUE(FindText(t.p, "NUM  FILE").has_value());
  });
  t.dev.RightClick(78, 2);
  MainMenuStep(t.p);
  EXPECT_FALSE(FindText(t.p, "NUM  FILE").has_value()) << ScreenDump(t.p);

  ScriptKey(t.dev, "p");
  ScriptKey(t.dev, "1");
  t.dev.Then([&] { EXPECT_TRUE(FindText(t.p, "ESCAPE TO ABORT").has_value()) << ScreenDump(t.p); });
  t.dev.RightClick(5, 20);
  t.dev.Then(
      [&] { EXPECT_FALSE(FindText(t.p, "ESCAPE TO ABORT").has_value()) << ScreenDump(t.p); });
  ScriptKey(t.dev, "Esc");
  MainMenuStep(t.p);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
}

}  // namespace
}  // namespace katalox::testing
