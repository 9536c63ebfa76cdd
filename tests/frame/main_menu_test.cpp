// The main screen and its commands, scripted on the headless machine.

#include "frame/main_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/frame_session.h"
#include "frame/help_screen.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox::testing {
namespace {

std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST(MainScreen, MenuBarBackgroundAndStatusLine) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  OpenMainScreen(t);
  const auto title = FindText(t.p, "  KATALOX by BRELLIN ");
  ASSERT_TRUE(title.has_value()) << ScreenDump(t.p);
  EXPECT_EQ(title->second, 1);
  EXPECT_EQ(RowText(t.p, 2),
            "║Add     Sort     Edit     Configure      Help      Print      Save      Exit  ║");
  // Hot letters white, the rest light grey, on blue.
  for (int col : {2, 10, 19, 28, 43, 53, 66, 75}) EXPECT_EQ(AttrAt(t.p, col, 2), 0x1F) << col;
  for (int col : {3, 11, 20, 29, 44, 54, 64, 65, 67, 74, 76}) {
    EXPECT_EQ(AttrAt(t.p, col, 2), 0x17) << col;
  }
  EXPECT_EQ(AttrAt(t.p, 1, 1), 0x1E);
  for (int row : {4, 14, 24}) {
    EXPECT_EQ(RowBytes(t.p, row), std::string(80, '\xB0')) << row;
    EXPECT_EQ(AttrAt(t.p, 1, row), 0x19);
    EXPECT_EQ(AttrAt(t.p, 80, row), 0x19);
  }
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
  // The menu bar's inside is the current window.
  EXPECT_EQ(t.m.text.min_row, 1);
  EXPECT_EQ(t.m.text.max_row, 1);
  EXPECT_EQ(t.m.text.min_col, 1);
  EXPECT_EQ(t.m.text.max_col, 78);
}

TEST(MainScreen, StatusLineCountsEntriesAndShowsTheMouse) {
  struct Case {
    bool mouse;
    std::string line;
  };
  const Case cases[] = {
      {false, "FILES = 1234      ACTIVE DRIVE = A"},
      {true, "FILES = 1234      ACTIVE DRIVE = A    MOUSE ON"},
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram({.rows = 25, .mouse = c.mouse});
    WriteCatalogue(t.dir, std::vector<CatalogEntry>(1234, MakeEntry(7, "README")));
    OpenMainScreen(t);
    EXPECT_EQ(RowText(t.p, 25), Padded(c.line)) << ScreenDump(t.p);
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(AttrAt(t.p, col, 25), 0x10) << col;
  }
}

// One main-menu step per scripted key, the screen compared before and after.
struct KeyCase {
  std::vector<std::string> keys;
  int bells;
};

TEST(MainMenuStep, KeysThatAreNoCommandChangeNothing) {
  const KeyCase cases[] = {
      {{"?"}, 0},
      {{"Down"}, 1},
      {{"Ctrl+A"}, 0},
      {{"Alt+X"}, 1},
      // Edit with both casings: nothing to browse in an empty catalogue.
      {{"e"}, 0},
      {{"E"}, 0},
  };
  for (const KeyCase& c : cases) {
    auto t = MakeTestProgram({.rows = 25, .mouse = false});
    OpenMainScreen(t);
    const auto before = ScreenCells(t);
    for (const std::string& k : c.keys) ScriptKey(t.dev, k);
    MainMenuStep(t.p);
    EXPECT_TRUE(t.dev.ScriptDone()) << c.keys[0];
    EXPECT_EQ(t.dev.bells(), c.bells) << c.keys[0];
    EXPECT_EQ(ScreenCells(t), before) << c.keys[0] << ScreenDump(t.p);
    EXPECT_FALSE(t.p.frame.ExitRequested);
  }
}

// A key the code page cannot hold (the euro sign, a CJK character, the arrow whose CP437 code
// is Escape's, the smiley whose code is Ctrl+A's) beeps as the other keys that are no command
// do, and does nothing else.
TEST(MainMenuStep, KeysTheCodePageCannotHoldBeepAndDoNothingElse) {
  for (const char* typed : {"\u20ac", "\u65e5", "\u2190", "\u263a"}) {
    auto t = MakeTestProgram({.rows = 25, .mouse = false});
    OpenMainScreen(t);
    const auto before = ScreenCells(t);
    t.dev.Type(typed);
    MainMenuStep(t.p);
    EXPECT_TRUE(t.dev.ScriptDone()) << typed;
    EXPECT_EQ(t.dev.bells(), 1) << typed;
    EXPECT_EQ(ScreenCells(t), before) << typed << ScreenDump(t.p);
    EXPECT_TRUE(t.m.keys.empty()) << typed;
    EXPECT_FALSE(t.p.frame.ExitRequested) << typed;
    EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1) << typed;
  }
}

TEST(MainMenuStep, LowerAndUpperCaseLettersRunTheSameCommand) {
  for (const char* key : {"x", "X"}) {
    auto t = MakeTestProgram({.rows = 25, .mouse = false});
    OpenMainScreen(t);
    ScriptKey(t.dev, key);
    MainMenuStep(t.p);
    EXPECT_TRUE(t.p.frame.ExitRequested) << key;
  }
}

// The help box: where it is and what it says, for a layout's BoxShift.
void ExpectHelpShown(const TestProgram& t) {
  const int top = t.p.ui.layout.BoxShift + 5;
  const auto title = FindText(t.p, "HELP");
  ASSERT_TRUE(title.has_value()) << ScreenDump(t.p);
  EXPECT_EQ(title->second, top);
  EXPECT_EQ(AttrAt(t.p, title->first, top), 0x14);
  EXPECT_EQ(TextAt(t.p, 11, top + 1, 59), std::string(59, ' '));
  EXPECT_EQ(TextAt(t.p, 11, top + 2, 48), "                            Add                 ");
  EXPECT_EQ(AttrAt(t.p, 39, top + 2), 0x1E);  // headings yellow on blue
  EXPECT_EQ(TextAt(t.p, 11, top + 3, 48), "                  D = add files from disk.      ");
  EXPECT_EQ(AttrAt(t.p, 29, top + 3), 0x1F);  // the rest white
  EXPECT_EQ(TextAt(t.p, 11, top + 15, 48), "          M toggles between CGA and VGA/EGA mode");
  EXPECT_EQ(AttrAt(t.p, 21, top + 15), 0x1E);
  EXPECT_EQ(TextAt(t.p, 11, top + 16, 59), std::string(59, ' '));
  EXPECT_EQ(CharAt(t.p, 10, top + 17), 0xC8);  // the bottom frame row
}

TEST(Help, OpensWithF1AndHAndItsClosingKeyIsNoCommand) {
  struct Case {
    int rows;
    const char* open;
    const char* close;
  };
  const Case cases[] = {{25, "F1", "x"}, {25, "h", "X"}, {50, "H", "Down"}, {43, "F1", "Esc"}};
  for (const Case& c : cases) {
    auto t = MakeTestProgram({.rows = c.rows, .mouse = false});
    OpenMainScreen(t);
    const auto before = ScreenCells(t);
    ScriptKey(t.dev, c.open);
    t.dev.Then([&] { ExpectHelpShown(t); });
    ScriptKey(t.dev, c.close);
    MainMenuStep(t.p);
    EXPECT_EQ(ScreenCells(t), before) << c.open << ScreenDump(t.p);
    EXPECT_FALSE(t.p.frame.ExitRequested);
    EXPECT_EQ(t.dev.bells(), 0);
    EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
    // Nothing of the closing key is left for the next step.
    ScriptKey(t.dev, "?");
    MainMenuStep(t.p);
    EXPECT_TRUE(t.dev.ScriptDone());
    EXPECT_EQ(t.dev.bells(), 0) << c.close;
  }
}

TEST(Help, WithAMouseTheRightButtonCloses) {
  auto t = MakeTestProgram({.rows = 25, .mouse = true});
  OpenMainScreen(t);
  ScriptKey(t.dev, "H");
  t.dev.Then([&] { ExpectHelpShown(t); });
  t.dev.Click(40, 12);  // a left click is no way out here
  t.dev.Then([&] { ExpectHelpShown(t); });
  t.dev.RightClick(40, 12);
  MainMenuStep(t.p);
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
  EXPECT_FALSE(FindText(t.p, "HELP").has_value());
}

// A left click on row 2 runs the command whose x range holds the pointer.
TEST(MainMenuStep, MenuBarClicksByDriverXRange) {
  enum class Opens { Nothing, AddChoice, SortChoice, Help, Exit };
  struct Case {
    int col;  // the driver's x is 8 * (col - 1)
    Opens opens;
  };
  const Case cases[] = {
      {3, Opens::AddChoice},    // x = 16
      {6, Opens::Nothing},      // x = 40, between Add and Sort
      {9, Opens::SortChoice},   // x = 64, the space before Sort
      {11, Opens::SortChoice},  // x = 80, the S of Sort
      {14, Opens::Nothing},     // x = 104, just past Sort
      {43, Opens::Help},        // x = 336
      {40, Opens::Nothing},     // x = 312
      {77, Opens::Exit},        // x = 608
      {78, Opens::Nothing},     // x = 616
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram({.rows = 25, .mouse = true});
    OpenMainScreen(t);
    const auto before = ScreenCells(t);
    t.dev.Click(c.col, 2);
    switch (c.opens) {
      case Opens::Nothing:
        t.dev.Then([&] { EXPECT_EQ(ScreenCells(t), before) << c.col << ScreenDump(t.p); });
        ScriptKey(t.dev, "?");  // the step goes on waiting until a key ends it
        break;
      case Opens::AddChoice:
        t.dev.Then([&] { EXPECT_TRUE(FindText(t.p, "Manual").has_value()) << ScreenDump(t.p); });
        ScriptKey(t.dev, "Esc");
        break;
      case Opens::SortChoice:
        t.dev.Then([&] { EXPECT_EQ(TextAt(t.p, 11, 5, 4), "Disk") << ScreenDump(t.p); });
        ScriptKey(t.dev, "Esc");
        break;
      case Opens::Help:
        t.dev.Then([&] { ExpectHelpShown(t); });
        ScriptKey(t.dev, "Esc");
        break;
      case Opens::Exit:
        break;
    }
    MainMenuStep(t.p);
    EXPECT_TRUE(t.dev.ScriptDone()) << c.col;
    EXPECT_EQ(t.p.frame.ExitRequested, c.opens == Opens::Exit) << c.col;
    if (c.opens != Opens::Exit) {
      EXPECT_EQ(ScreenCells(t), before) << c.col;
    }
  }
}

// Where the left button comes up decides, wherever it went down.
TEST(MainMenuStep, TheReleasePointOfAClickCounts) {
  struct Case {
    int press_col, press_row, release_col, release_row;
    bool exits;
  };
  const Case cases[] = {
      {77, 5, 77, 2, true},   // pressed on the background, released on Exit
      {40, 2, 77, 2, true},   // pressed between two words
      {77, 2, 77, 3, false},  // pressed on Exit, released off the menu row
      {77, 2, 40, 2, false},  // released between two words
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram({.rows = 25, .mouse = true});
    OpenMainScreen(t);
    t.dev.Press(c.press_col, c.press_row);
    t.dev.Release(c.release_col, c.release_row);
    if (!c.exits) ScriptKey(t.dev, "?");
    MainMenuStep(t.p);
    EXPECT_TRUE(t.dev.ScriptDone()) << c.press_col << "," << c.press_row;
    EXPECT_EQ(t.p.frame.ExitRequested, c.exits) << c.press_col << "," << c.press_row;
  }
}

TEST(MainMenuStep, ClicksOffTheMenuRowAndOtherButtonsDoNothing) {
  auto t = MakeTestProgram({.rows = 25, .mouse = true});
  OpenMainScreen(t);
  t.dev.Click(11, 1);
  t.dev.Click(11, 3);
  t.dev.RightClick(77, 2);
  ScriptKey(t.dev, "?");
  MainMenuStep(t.p);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_FALSE(t.p.frame.ExitRequested);
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
}

// After each command the driver is reset and its pointer centred; a click reported at the
// cell of the last report must still act where it was reported.
TEST(MainMenuStep, AClickWhereTheLastReportWasActsThere) {
  auto t = MakeTestProgram({.rows = 25, .mouse = true});
  OpenMainScreen(t);
  for (int round = 0; round < 2; ++round) {
    t.dev.Click(43, 2);  // Help
    t.dev.Then([&] { ExpectHelpShown(t); });
    t.dev.RightClick(43, 2);
    MainMenuStep(t.p);
    EXPECT_TRUE(t.dev.ScriptDone()) << round;
    EXPECT_FALSE(FindText(t.p, "HELP").has_value()) << round;
  }
  // The Disk line of the Sort box, twice from one cell: each click chooses it.
  for (int round = 0; round < 2; ++round) {
    ScriptKey(t.dev, "S");
    t.dev.Then([&] { EXPECT_EQ(TextAt(t.p, 11, 5, 4), "Disk") << ScreenDump(t.p); });
    t.dev.Click(11, 5);
    MainMenuStep(t.p);
    EXPECT_TRUE(t.dev.ScriptDone()) << round;
    EXPECT_TRUE(t.p.catalog.SortedByDisk) << round;
    t.p.catalog.SortedByDisk = false;
  }
}

// The Sort box, by key and by click, over a catalogue of three entries out of order.
TEST(SortChoice, ByKeyAndByClick) {
  struct Case {
    const char* name;
    bool mouse;
    std::function<void(HeadlessDevice&)> script;
    std::vector<int> disks;  // the disk numbers afterwards, in catalogue order
  };
  const std::vector<Case> cases = {
      {"key d", false, [](HeadlessDevice& d) { d.Type("d"); }, {1, 2, 3}},
      {"key F", false, [](HeadlessDevice& d) { d.Type("F"); }, {2, 1, 3}},
      {"Escape", false, [](HeadlessDevice& d) { d.Key("Esc"); }, {3, 1, 2}},
      {"other keys wait",
       false,
       [](HeadlessDevice& d) {
         d.Type("x");
         d.Keys({"Enter", "F10"});
         d.Type("f");
       },
       {2, 1, 3}},
      {"click D line", true, [](HeadlessDevice& d) { d.Click(11, 5); }, {1, 2, 3}},
      {"click F line", true, [](HeadlessDevice& d) { d.Click(15, 6); }, {2, 1, 3}},
      {"click off the columns", true, [](HeadlessDevice& d) { d.Click(16, 5); }, {3, 1, 2}},
      {"released off the lines",
       true,
       [](HeadlessDevice& d) {
         d.Press(11, 5);
         d.Release(11, 7);
       },
       {3, 1, 2}},
      {"key with a mouse", true, [](HeadlessDevice& d) { d.Type("D"); }, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram({.rows = 25, .mouse = c.mouse});
    WriteCatalogue(t.dir, {MakeEntry(3, "CCC"), MakeEntry(1, "BBB"), MakeEntry(2, "AAA")});
    OpenMainScreen(t);
    const auto before = ScreenCells(t);
    t.dev.Type("s");
    t.dev.Then([&] {
      EXPECT_EQ(TextAt(t.p, 11, 5, 4), "Disk") << ScreenDump(t.p);
      EXPECT_EQ(AttrAt(t.p, 11, 5), 0x1E);
      EXPECT_EQ(AttrAt(t.p, 12, 5), 0x1F);
      EXPECT_EQ(TextAt(t.p, 11, 6, 4), "File");
      EXPECT_EQ(CharAt(t.p, 15, 5), 0xDB);
      EXPECT_EQ(AttrAt(t.p, 19, 6), 0x01);
    });
    c.script(t.dev);
    MainMenuStep(t.p);
    EXPECT_TRUE(t.dev.ScriptDone()) << c.name;
    std::vector<int> disks;
    for (int i = 1; i <= t.p.catalog.EntryCount(); ++i)
      disks.push_back(t.p.catalog.At(i).DiskNumber);
    EXPECT_EQ(disks, c.disks) << c.name;
    EXPECT_EQ(ScreenCells(t), before) << c.name << ScreenDump(t.p);
    EXPECT_FALSE(t.p.catalog.CatalogChanged) << c.name;
  }
}

TEST(ScreenModeCommand, RefusedAfterAChangeAndAllowedAfterASave) {
  auto t = MakeTestProgram({.rows = 43, .mouse = false});
  OpenMainScreen(t);
  ASSERT_EQ(t.p.ui.layout.ScreenRows, 43);
  const auto before = ScreenCells(t);
  t.p.catalog.CatalogChanged = true;
  t.dev.Type("m");
  t.dev.Then([&] {
    // BoxShift 5 + ListExtraRows 6 + 10.
    const auto title = FindText(t.p, "SORRY");
    ASSERT_TRUE(title.has_value()) << ScreenDump(t.p);
    EXPECT_EQ(title->second, 21);
    EXPECT_EQ(AttrAt(t.p, title->first, 21), 0x39);
    EXPECT_EQ(AttrAt(t.p, 18, 21), 0x1B);
    EXPECT_EQ(TextAt(t.p, 19, 22, 45), Padded("         CAN NOT CHANGE MODES AFTER").substr(0, 45));
    EXPECT_EQ(TextAt(t.p, 19, 23, 45), Padded("              FILES ARE ADDED").substr(0, 45));
    EXPECT_EQ(TextAt(t.p, 19, 24, 45), Padded("          PRESS ENTER TO CONTINUE!").substr(0, 45));
    EXPECT_EQ(CharAt(t.p, 64, 25), 0xBC);
  });
  ScriptKey(t.dev, "Down");  // any key, taken whole
  MainMenuStep(t.p);
  EXPECT_EQ(t.p.ui.layout.ScreenRows, 43);
  EXPECT_EQ(ScreenCells(t), before) << ScreenDump(t.p);
  EXPECT_EQ(t.dev.bells(), 0);

  t.dev.Type("v");
  MainMenuStep(t.p);
  EXPECT_FALSE(t.p.catalog.CatalogChanged);
  t.dev.Type("M");
  MainMenuStep(t.p);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.p.ui.layout.ScreenRows, 25);
  EXPECT_EQ(t.m.video.rows, 25);
  EXPECT_EQ(RowText(t.p, 25), Padded("FILES = 0      ACTIVE DRIVE = A"));
  EXPECT_EQ(RowBytes(t.p, 24), std::string(80, '\xB0'));
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
  EXPECT_FALSE(t.m.video.cursor_visible);
}

TEST(ScreenModeCommand, TheSorryBoxWaitsForAKeyNotAClick) {
  auto t = MakeTestProgram({.rows = 50, .mouse = true});
  OpenMainScreen(t);
  t.p.catalog.CatalogChanged = true;
  t.dev.Type("M");
  t.dev.Click(40, 30);
  t.dev.Then([&] { EXPECT_TRUE(FindText(t.p, "SORRY").has_value()) << ScreenDump(t.p); });
  ScriptKey(t.dev, "Enter");
  MainMenuStep(t.p);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_FALSE(FindText(t.p, "SORRY").has_value());
  EXPECT_EQ(t.p.ui.layout.ScreenRows, 50);
}

}  // namespace
}  // namespace katalox::testing
