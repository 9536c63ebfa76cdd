// The configure screen, scripted on the headless machine from the main screen.

#include "config/configure_screen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/catalog_entry.h"
#include "catalog/catalog_ops.h"
#include "config/settings_file.h"
#include "frame/main_menu.h"
#include "frame/program_run.h"
#include "support/catalogue_files.h"
#include "support/files.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox::testing {
namespace {

constexpr int kValueColumn = 50;  // column 17 of the settings box
constexpr int kFirstLineRow = 5;

// A start in an empty directory (dks.cfg written with the defaults), up to the main screen.
void OpenMainScreen(TestProgram& t) {
  StartUp(t.p, {});
  DrawMainScreen(t.p);
}

CatalogEntry MakeEntry(std::int16_t disk, const std::string& name) {
  CatalogEntry e;
  e.DiskNumber = disk;
  std::string listing = name;
  listing.resize(38, ' ');
  e.Listing = listing;
  e.Comment = std::string(40, ' ');
  e.VolumeLabel = "SAMPLE";
  e.SetTagMark(' ');
  return e;
}

std::string ValueOn(const TestProgram& t, int line) {
  return TextAt(t.p, kValueColumn, kFirstLineRow + line - 1, 5);
}

void Script(TestProgram& t, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) {
    if (k.size() == 1) {
      t.dev.Type(k);
    } else {
      t.dev.Key(k);
    }
  }
}

TEST(ConfigureScreen, BoxesTextsAndColours) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  OpenMainScreen(t);
  t.dev.Then([&] {
    // The settings box over the top of the keys box; the keys box's last four rows show.
    EXPECT_EQ(CharAt(t.p, 33, 4), 0xC9) << ScreenDump(t.p);  // the top box: a double frame
    EXPECT_EQ(AttrAt(t.p, 33, 4), 0x20);
    EXPECT_EQ(CharAt(t.p, 33, 12), 0xC8);
    EXPECT_EQ(CharAt(t.p, 33, 17), 0xC0);  // the keys box beneath: a single frame
    const char* lines[] = {"DEFAULT DRIVE : A    ", "CHECK    SNOW : N    ",
                           "SUB DIRECTORY : N    ", "CURRENT DISK# : 1    ",
                           "CHANGE COLORS : *    ", "CHANGE VOLUME : N    ",
                           "SORT       ON : FILE "};
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(TextAt(t.p, 34, 5 + i, 21), lines[i]) << i;
      EXPECT_EQ(AttrAt(t.p, 34, 5 + i), 0x1E) << i;
    }
    EXPECT_EQ(TextAt(t.p, 34, 13, 21), " ↑ ↓ → ← TO CHANGE   ");
    EXPECT_EQ(TextAt(t.p, 34, 14, 21), "    ESC to EXIT      ");
    EXPECT_EQ(TextAt(t.p, 34, 15, 21), "    S  to  SAVE      ");
    EXPECT_EQ(TextAt(t.p, 34, 16, 21), "    F1 for HELP      ");
    EXPECT_EQ(AttrAt(t.p, 34, 13), 0x4F);
    EXPECT_EQ(AttrAt(t.p, 54, 16), 0x4F);
  });
  t.dev.Key("Esc");
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);  // back to the menu bar alone
}

// Without a mouse only the current line's value stands out (blue on the run time's yellow
// background, which is brown); with a mouse every value is drawn alike.
TEST(ConfigureScreen, TheCurrentValueStandsOutOnlyWithoutAMouse) {
  for (const bool mouse : {false, true}) {
    auto t = MakeTestProgram({.rows = 25, .mouse = mouse});
    OpenMainScreen(t);
    t.dev.Then([&] {
      EXPECT_EQ(AttrAt(t.p, kValueColumn, 5), mouse ? 0x1E : 0x61) << mouse;
      EXPECT_EQ(AttrAt(t.p, kValueColumn, 6), 0x1E) << mouse;
    });
    t.dev.Key("Down");
    t.dev.Then([&] {
      EXPECT_EQ(AttrAt(t.p, kValueColumn, 5), 0x1E) << mouse;
      EXPECT_EQ(AttrAt(t.p, kValueColumn, 6), mouse ? 0x1E : 0x61) << mouse;
      EXPECT_EQ(AttrAt(t.p, kValueColumn + 1, 6), 0x1E) << mouse;
      if (mouse) {
        EXPECT_EQ(t.m.mouse.y, 40);  // the pointer follows the line
      }
    });
    t.dev.Key("Esc");
    RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
    EXPECT_TRUE(t.dev.ScriptDone()) << mouse;
  }
}

struct StepCase {
  const char* what;
  std::function<void(Program&)> before;
  std::vector<std::string> keys;  // Escape follows
  int line;                       // whose value is then shown
  std::string shown;
  std::function<bool(const Program&)> holds;
};

TEST(ConfigureScreen, SteppingTheValues) {
  const StepCase cases[] = {
      {"A and Left",
       [](Program&) {},
       {"Left"},
       1,
       "D    ",
       [](const Program& p) { return p.settings.ActiveDrive == 'D'; }},
      {"D and Right",
       [](Program& p) { p.settings.ActiveDrive = 'D'; },
       {"Right"},
       1,
       "A    ",
       [](const Program& p) { return p.settings.ActiveDrive == 'A'; }},
      {"b is B",
       [](Program& p) { p.settings.ActiveDrive = 'b'; },
       {"Right"},
       1,
       "C    ",
       [](const Program& p) { return p.settings.ActiveDrive == 'C'; }},
      {"9999 and Right",
       [](Program& p) { p.catalog.NextDiskNumber = 9999; },
       {"Down", "Down", "Down", "Right"},
       4,
       "9999 ",
       [](const Program& p) { return p.catalog.NextDiskNumber == 9999; }},
      {"1 and Left",
       [](Program&) {},
       {"Down", "Down", "Down", "Left"},
       4,
       "1    ",
       [](const Program& p) { return p.catalog.NextDiskNumber == 1; }},
      {"10000 and Right",
       [](Program& p) { p.catalog.NextDiskNumber = 10000; },
       {"Down", "Down", "Down", "Right"},
       4,
       "10000",
       [](const Program& p) { return p.catalog.NextDiskNumber == 10000; }},
      // The fifth digit goes with the old number.
      {"10000 and Left",
       [](Program& p) { p.catalog.NextDiskNumber = 10000; },
       {"Down", "Down", "Down", "Left"},
       4,
       "9999 ",
       [](const Program& p) { return p.catalog.NextDiskNumber == 9999; }},
      {"snow X",
       [](Program& p) { p.settings.CheckSnow = 'X'; },
       {"Down", "Left"},
       2,
       "Y    ",
       [](const Program& p) { return p.settings.CheckSnow == 'Y'; }},
      {"snow Y",
       [](Program& p) { p.settings.CheckSnow = 'Y'; },
       {"Down", "Right"},
       2,
       "N    ",
       [](const Program& p) { return p.settings.CheckSnow == 'N'; }},
      {"subdirectories X",
       [](Program& p) { p.settings.IncludeSubdirs = 'X'; },
       {"Down", "Down", "Right"},
       3,
       "X    ",
       [](const Program& p) { return p.settings.IncludeSubdirs == 'X'; }},
      {"subdirectories N",
       [](Program&) {},
       {"Down", "Down", "Left"},
       3,
       "Y    ",
       [](const Program& p) { return p.settings.IncludeSubdirs == 'Y'; }},
      {"volume Q",
       [](Program& p) { p.settings.AutoVolumeLabel = 'Q'; },
       {"Up", "Up", "Right"},
       6,
       "Y    ",
       [](const Program& p) { return p.settings.AutoVolumeLabel == 'Y'; }},
      {"sort FILE",
       [](Program&) {},
       {"Up", "Right"},
       7,
       "DISK ",
       [](const Program& p) { return p.settings.SortOrder == 'D' && p.catalog.ResortPending; }},
      {"sort X stays",
       [](Program& p) { p.settings.SortOrder = 'X'; },
       {"Up", "Left"},
       7,
       "X    ",
       [](const Program& p) { return p.settings.SortOrder == 'X' && p.catalog.ResortPending; }},
      // Letters with the codes of the extended keys act alike.
      {"p and k",
       [](Program&) {},
       {"p", "k"},
       2,
       "Y    ",
       [](const Program& p) { return p.settings.CheckSnow == 'Y'; }},
      {"h and m",
       [](Program&) {},
       {"h", "m"},
       7,
       "DISK ",
       [](const Program& p) { return p.settings.SortOrder == 'D'; }},
      {"Down on 7",
       [](Program&) {},
       {"Up", "Down", "Right"},
       1,
       "B    ",
       [](const Program& p) { return p.settings.ActiveDrive == 'B'; }},
  };
  for (const StepCase& c : cases) {
    auto t = MakeTestProgram({.rows = 25, .mouse = false});
    OpenMainScreen(t);
    c.before(t.p);
    Script(t, c.keys);
    t.dev.Then([&] { EXPECT_EQ(ValueOn(t, c.line), c.shown) << c.what << ScreenDump(t.p); });
    t.dev.Key("Esc");
    RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
    EXPECT_TRUE(t.dev.ScriptDone()) << c.what;
    EXPECT_TRUE(c.holds(t.p)) << c.what;
    EXPECT_EQ(t.dev.bells(), 0) << c.what;  // the empty catalogue is not sorted
  }
}

// Disk numbers beyond 9999 come only from the catalogue; they step back towards the range.
TEST(ConfigureScreen, ADiskNumberFromTheCatalogueAbove9999StepsBack) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  WriteCatalogueFile(t.dir / "VQMkx.dbs", {MakeEntry(12000, "BIG")});
  OpenMainScreen(t);
  ASSERT_EQ(t.p.catalog.NextDiskNumber, 12001);
  Script(t, {"Down", "Down", "Down"});
  t.dev.Then([&] { EXPECT_EQ(ValueOn(t, 4), "12001"); });
  Script(t, {"Right"});
  t.dev.Then([&] { EXPECT_EQ(ValueOn(t, 4), "12001"); });
  Script(t, {"Left", "Left"});
  t.dev.Then([&] { EXPECT_EQ(ValueOn(t, 4), "11999"); });
  Script(t, {"Esc"});
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.p.catalog.NextDiskNumber, 11999);
}

// A changed entry's disk number becomes the next one: -12344 takes six characters.  The
// configure screen shows it whole, inside the frame, starting on the blank that ends the
// label, and a step shows the new number.
TEST(ConfigureScreen, ASixCharacterDiskNumberFromTheChangeFormShowsWhole) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  WriteCatalogueFile(t.dir / "VQMkx.dbs", {MakeEntry(7, "DISK")});
  OpenMainScreen(t);
  Script(t, {"e", "Enter"});
  t.dev.Type("-12344");
  Script(t, {"Enter", "Ctrl+A", "Esc"});
  Script(t, {"c", "Down", "Down", "Down"});
  t.dev.Then([&] {
    EXPECT_EQ(TextAt(t.p, 33, 8, 23), "║CURRENT DISK# :-12344║") << ScreenDump(t.p);
    EXPECT_EQ(TextAt(t.p, 34, 9, 21), "CHANGE COLORS : *    ");
  });
  Script(t, {"Right"});
  t.dev.Then([&] { EXPECT_EQ(TextAt(t.p, 33, 8, 23), "║CURRENT DISK# :-12343║"); });
  t.dev.Key("Esc");
  MainMenuStep(t.p);
  MainMenuStep(t.p);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.p.catalog.NextDiskNumber, -12343);
}

// Stepping across the widths redraws the line cleanly.  Without a mouse the current value
// stands out, the label's blank with it while the number covers it.
TEST(ConfigureScreen, DiskNumbersOfEveryWidthShowWhole) {
  struct Case {
    std::int16_t disk;
    const char* key;
    const char* line;       // the settings box's disk line, frame to frame, after the key
    bool blank_stands_out;  // the label's last cell drawn in the current value's colours
  };
  const Case cases[] = {
      {-10000, "Right", "║CURRENT DISK# : -9999║", false},
      {-10000, "Left", "║CURRENT DISK# :-10000║", true},
      {-32768, "Right", "║CURRENT DISK# :-32767║", true},
      {10000, "Left", "║CURRENT DISK# : 9999 ║", false},
      {32767, "Left", "║CURRENT DISK# : 32766║", false},
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram({.rows = 25, .mouse = false});
    OpenMainScreen(t);
    t.p.catalog.NextDiskNumber = c.disk;
    Script(t, {"Down", "Down", "Down", c.key});
    t.dev.Then([&] {
      EXPECT_EQ(TextAt(t.p, 33, 8, 23), c.line) << c.disk << ScreenDump(t.p);
      EXPECT_EQ(AttrAt(t.p, 49, 8), c.blank_stands_out ? 0x61 : 0x1E) << c.disk;
      EXPECT_EQ(AttrAt(t.p, 50, 8), 0x61) << c.disk;
    });
    t.dev.Key("Up");  // the line left is drawn plain
    t.dev.Then([&] {
      EXPECT_EQ(AttrAt(t.p, 49, 8), 0x1E) << c.disk;
      EXPECT_EQ(AttrAt(t.p, 50, 8), 0x1E) << c.disk;
    });
    t.dev.Key("Esc");
    RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
    EXPECT_TRUE(t.dev.ScriptDone()) << c.disk;
  }
}

TEST(ConfigureScreen, OtherKeysBeepAndChangeNothing) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  OpenMainScreen(t);
  const Settings before = t.p.settings;
  Script(t, {"x", "Enter", "F2", "Home", "Space"});
  t.dev.Key("Esc");
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
  EXPECT_EQ(t.dev.bells(), 5);
  EXPECT_EQ(SettingsFileText(t.p.settings), SettingsFileText(before));
}

TEST(ConfigureScreen, HelpOpensWithF1AndSemicolon) {
  for (const char* key : {"F1", ";"}) {
    auto t = MakeTestProgram({.rows = 25, .mouse = false});
    OpenMainScreen(t);
    Script(t, {key});
    t.dev.Then([&] {
      EXPECT_EQ(CharAt(t.p, 1, 4), 0xC9) << key << ScreenDump(t.p);
      EXPECT_EQ(AttrAt(t.p, 1, 4), 0x04);
      EXPECT_EQ(TextAt(t.p, 2, 5, 30), "  CHANGE   ACTIVE   DRIVE ->  ") << key;
      EXPECT_EQ(TextAt(t.p, 2, 10, 30), "  AUTO WRITE VOLUME  DISK ->  ");
      EXPECT_EQ(TextAt(t.p, 2, 13, 30), "                              ");
      EXPECT_EQ(TextAt(t.p, 2, 15, 30), "      FOR THE SESSION.        ");
      EXPECT_EQ(AttrAt(t.p, 2, 5), 0x0E);
      EXPECT_EQ(CharAt(t.p, 32, 16), 0xBC);
    });
    t.dev.Type("s");  // closes the help, is no command
    t.dev.Then([&] {
      EXPECT_EQ(CharAt(t.p, 1, 4), 0xB0) << key;
      EXPECT_EQ(t.p.ui.boxes.BoxDepth, 3);
    });
    t.dev.Key("Esc");
    RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
    EXPECT_TRUE(t.dev.ScriptDone()) << key;
    EXPECT_EQ(t.dev.bells(), 0);
  }
}

// "S" writes every setting, the next start reads them back; the status row shows the drive.
TEST(ConfigureScreen, SaveWritesTheSettingsForTheNextStart) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  OpenMainScreen(t);
  Script(t, {"Right", "Right", "Down", "Right", "Down", "Right", "Up", "Up", "Up", "Right", "s"});
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
  EXPECT_TRUE(t.dev.ScriptDone());
  const Settings& s = t.p.settings;
  EXPECT_EQ(s.ActiveDrive, 'C');
  EXPECT_EQ(s.CheckSnow, 'Y');
  EXPECT_EQ(s.IncludeSubdirs, 'Y');
  EXPECT_EQ(s.SortOrder, 'D');
  EXPECT_EQ(ReadFileBytes(t.dir / "dks.cfg"), SettingsFileText(s));
  EXPECT_EQ(RowText(t.p, 25).substr(0, 31), "FILES = 0      ACTIVE DRIVE = C");
  EXPECT_EQ(AttrAt(t.p, 1, 25), 0x10);
  // The window is the status row.
  EXPECT_EQ(t.m.text.min_row, 24);
  EXPECT_EQ(t.m.text.max_row, 24);

  auto next = MakeTestProgram({.rows = 25, .mouse = false});
  WriteFileBytes(next.dir / "dks.cfg", ReadFileBytes(t.dir / "dks.cfg"));
  OpenMainScreen(next);
  EXPECT_FALSE(next.p.frame.ConfigMissing);
  EXPECT_EQ(next.p.settings.ActiveDrive, 'C');
  EXPECT_EQ(next.p.settings.CheckSnow, 'Y');
  EXPECT_EQ(next.p.settings.IncludeSubdirs, 'Y');
  EXPECT_EQ(next.p.settings.SortOrder, 'D');
}

// A dks.cfg with CR line ends (an old Mac's) was read as one line: nothing in it was used,
// and the next S wrote the start-up values over every setting.
TEST(ConfigureScreen, ACrOnlyFileIsReadWholeAndSavedWithItsValues) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  Settings mine;
  mine.ActiveDrive = 'D';
  mine.SortOrder = 'D';
  mine.CondensedCode = "27,15";
  mine.Colors.EditNormal = 30;
  mine.Colors.FilesTagged = 79;
  mine.LabelGap = 9;
  std::string file = SettingsFileText(mine);
  for (std::size_t at; (at = file.find("\r\n")) != std::string::npos;) file.erase(at + 1, 1);
  WriteFileBytes(t.dir / "dks.cfg", file);
  OpenMainScreen(t);
  EXPECT_FALSE(t.p.frame.ConfigMissing);
  EXPECT_EQ(t.p.settings.ActiveDrive, 'D');
  EXPECT_EQ(t.p.settings.Colors.FilesTagged, 79);
  Script(t, {"s"});
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(ReadFileBytes(t.dir / "dks.cfg"), SettingsFileText(mine));
}

// The sort order stepped and left with Escape: sorted by disk once, on leaving; dks.cfg
// keeps "F".
TEST(ConfigureScreen, ASteppedSortOrderSortsOnceOnLeaving) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  OpenMainScreen(t);
  const std::string saved = ReadFileBytes(t.dir / "dks.cfg");
  for (auto [disk, name] : {std::pair{3, "ZETA"}, {1, "BETA"}, {2, "ALPHA"}}) {
    AppendEntry(t.p.catalog, MakeEntry(static_cast<std::int16_t>(disk), name));
  }
  Script(t, {"Up", "Right"});
  t.dev.Then([&] {
    EXPECT_EQ(t.p.catalog.At(1).DiskNumber, 3);  // nothing sorted while the screen is open
    EXPECT_EQ(t.dev.bells(), 0);
  });
  t.dev.Key("Esc");
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
  EXPECT_EQ(t.dev.bells(), 3);  // one sort
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.p.catalog.At(i).DiskNumber, i);
  EXPECT_TRUE(t.p.catalog.SortedByDisk);
  EXPECT_FALSE(t.p.catalog.ResortPending);
  EXPECT_EQ(ReadFileBytes(t.dir / "dks.cfg"), saved);
  EXPECT_NE(saved.find("\r\nF\r\n64\r\n"), std::string::npos);

  // Left again without a change: no second sort.
  t.dev.Key("Esc");
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
  EXPECT_EQ(t.dev.bells(), 3);
}

TEST(ConfigureScreen, AFailedSaveTellsWhyKeepsTheSettingsAndTheOldFile) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  OpenMainScreen(t);
  const std::string saved = ReadFileBytes(t.dir / "dks.cfg");
  t.m.file_fault = [](std::string_view s) { return s == "flush dks.cfg" ? ENOSPC : 0; };
  Script(t, {"Left", "S"});
  t.dev.Then([&] {
    const auto headline = FindText(t.p, "THE SETTINGS WERE NOT SAVED.");
    EXPECT_TRUE(headline.has_value()) << ScreenDump(t.p);
    EXPECT_TRUE(FindText(t.p, "No space left on device").has_value()) << ScreenDump(t.p);
  });
  t.dev.Key("Enter");
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.p.settings.ActiveDrive, 'D');
  EXPECT_EQ(ReadFileBytes(t.dir / "dks.cfg"), saved);
  EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{"VQMkx.dbs", "dks.cfg"}));
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
  EXPECT_EQ(RowText(t.p, 25).substr(0, 31), "FILES = 0      ACTIVE DRIVE = D");
}

// The pointer is held on column 50: a left click steps back, a right click forward, on the
// line under the pointer at the release; the other button meanwhile makes it Escape.
TEST(ConfigureScreen, Clicks) {
  auto t = MakeTestProgram({.rows = 25, .mouse = true});
  OpenMainScreen(t);
  t.dev.Click(50, 8);  // line 4: Left, and 1 stays 1
  t.dev.Then([&] {
    EXPECT_EQ(t.m.mouse.x, 392);
    EXPECT_EQ(t.p.catalog.NextDiskNumber, 1);
  });
  t.dev.RightClick(70, 8);  // beside the column the pointer is held in: nothing
  t.dev.RightClick(50, 8);
  t.dev.RightClick(50, 8);
  t.dev.Then([&] { EXPECT_EQ(ValueOn(t, 4), "3    ") << ScreenDump(t.p); });
  t.dev.Click(50, 5);        // the drive: A back to D
  t.dev.RightClick(50, 20);  // below the values: nothing
  t.dev.RightClick(50, 11);
  t.dev.Then([&] {
    EXPECT_EQ(t.p.settings.ActiveDrive, 'D');
    EXPECT_EQ(t.p.settings.SortOrder, 'D');
  });
  t.dev.Press(50, 7, MouseButton::Left);
  t.dev.Press(50, 7, MouseButton::Right);
  t.dev.Release(50, 7, MouseButton::Left);
  t.dev.Release(50, 7, MouseButton::Right);
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.p.settings.IncludeSubdirs, 'N');  // the chord stepped nothing
  EXPECT_EQ(t.p.catalog.NextDiskNumber, 3);
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
  EXPECT_EQ(RowText(t.p, 25).substr(0, 43), "FILES = 0      ACTIVE DRIVE = D    MOUSE ON");
  EXPECT_EQ(t.m.mouse.max_x, 639);  // the driver is reset: the whole screen again
}

// The boxes stay where they are in the taller layouts; the status row is the bottom one.
TEST(ConfigureScreen, TallLayoutsKeepTheBoxesAndRewriteTheBottomRow) {
  for (const int rows : {43, 50}) {
    auto t = MakeTestProgram({.rows = rows, .mouse = false});
    OpenMainScreen(t);
    ASSERT_EQ(t.p.ui.layout.ScreenRows, rows);
    t.dev.Then([&] { EXPECT_EQ(TextAt(t.p, 34, 5, 17), "DEFAULT DRIVE : A") << rows; });
    Script(t, {"Right", "Esc"});
    RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
    EXPECT_EQ(RowText(t.p, rows).substr(0, 31), "FILES = 0      ACTIVE DRIVE = B") << rows;
    EXPECT_EQ(t.m.text.min_row, rows - 1);
  }
}

TEST(ConfigureScreen, RightHeldThenLeftIsEscapeToo) {
  auto t = MakeTestProgram({.rows = 25, .mouse = true});
  OpenMainScreen(t);
  t.dev.Press(50, 5, MouseButton::Right);
  t.dev.Press(50, 5, MouseButton::Left);
  t.dev.Release(50, 5, MouseButton::Right);
  t.dev.Release(50, 5, MouseButton::Left);
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.p.settings.ActiveDrive, 'A');
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
}

}  // namespace
}  // namespace katalox::testing
