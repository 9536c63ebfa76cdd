// The print menu: its box, its keys with the reduction by 48, and its mouse rows.

#include "printing/print_menu.h"

#include <gtest/gtest.h>

#include "printing/print_session.h"
#include "printing/report_lines.h"

namespace katalox::testing {
namespace {

// The tests tell what a key or click opened by these texts. As many cells are read as the text is
// long, so the spaces at the end are compared too.
constexpr std::string_view kSetupPrompt = "ENTER ESCAPE CODE SEQUENCE FOR CONDENSED PRINT : ";
constexpr std::string_view kDiskPrompt = "Enter Disk # to PRINT :  ";

TEST(PrintMenu, BoxFillAndColouredLetters) {
  PrintSession s;
  s.t.dev.Then([&] {
    const Program& p = s.t.p;
    EXPECT_EQ(TextAt(p, 52, 4, 19), "╔═════════════════╗");
    EXPECT_EQ(AttrAt(p, 52, 4), 20);
    EXPECT_EQ(TextAt(p, 53, 5, 17), "1COLUMN██████████");
    // The selecting letter is the second one in this row, which is why columns 53 and 55 are white
    // below and column 54 yellow.
    EXPECT_EQ(TextAt(p, 53, 9, 17), "SElected Files███");
    EXPECT_EQ(TextAt(p, 53, 12, 17), "ESC██████████████");
    EXPECT_EQ(TextAt(p, 52, 13, 19), "╚═════════════════╝");
    EXPECT_EQ(AttrAt(p, 53, 5), 0x1E);  // the selecting character yellow
    EXPECT_EQ(AttrAt(p, 54, 5), 0x1F);  // the rest white
    EXPECT_EQ(AttrAt(p, 53, 9), 0x1F);
    EXPECT_EQ(AttrAt(p, 54, 9), 0x1E);
    EXPECT_EQ(AttrAt(p, 55, 9), 0x1F);
    EXPECT_EQ(AttrAt(p, 60, 5), 0x01);  // the fill
    // The depth is 2 with the menu open and 1 before and after it, so a box left open shows up as
    // a wrong depth.
    EXPECT_EQ(p.ui.boxes.BoxDepth, 2);
  });
  s.RunMenu();
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 1);
  EXPECT_EQ(TextAt(s.t.p, 52, 4, 3), "░░░");
}

// A key, what it opens (a text at a cell, empty for nothing), the keys that close that,
// and the bells.
struct KeyCase {
  std::vector<std::string_view> keys;
  std::string_view shown;
  int col, row;
  std::vector<std::string_view> close;
  int bells;
  // Set when the key itself closes the menu; the test then calls PrintMenu directly, with nothing
  // added to the script.
  bool leaves = false;
};

// Fourteen keys, Enter and Esc seven times, lead from the setup's first prompt back to the menu. A
// key too many would be taken by the menu, where Enter beeps and spoils the count of bells.
std::vector<std::string_view> SetupAnswers() {
  std::vector<std::string_view> keys;
  for (int i = 0; i < 7; ++i) {
    keys.push_back("Enter");
    keys.push_back("Esc");
  }
  return keys;
}

// Letters are taken in capitals and 48 is subtracted: "1" is 49 and gives 1, "e" becomes 69 and
// gives 21. Esc, 27, is below 48 and stays. An extended key arrives as a 0 and then its scan code,
// each handled as a key of its own: Del sends 83, the code of "S", and so opens the setup after
// one bell.
TEST(PrintMenu, KeysAfterTheReductionBy48) {
  const KeyCase cases[] = {
      {{"e"}, kNoTaggedSample, 3, 15, {"Esc"}, 0},
      {{"E"}, kNoTaggedSample, 3, 15, {"Esc"}, 0},
      {{"1"}, kOneColumnReport.Sample, 3, 15, {"Esc"}, 0},
      {{"Ctrl+A"}, kOneColumnReport.Sample, 3, 15, {"Esc"}, 0},  // 1 is not reduced
      {{"Ctrl+B"}, kTwoColumnReport.Sample, 3, 15, {"Esc"}, 0},
      {{"Ctrl+G"}, kSevenColumnReport.Sample.substr(0, 74), 3, 15, {"Esc"}, 0},
      {{"s"}, kSetupPrompt, 6, 15, SetupAnswers(), 0},
      {{"Del"}, kSetupPrompt, 6, 15, SetupAnswers(), 1},  // 0 beeps, 83 gives 35
      {{"l"}, kDiskPrompt, 15, 5, {"Esc"}, 0},
      {{"A"}, "", 0, 0, {}, 1},
      {{"Up"}, "", 0, 0, {}, 2},  // 0 and then 72, which gives 24
      {{"Enter"}, "", 0, 0, {}, 1},
      {{"Left"}, "", 0, 0, {}, 1, true},  // 0 and then 75, which gives 27
  };
  for (const KeyCase& c : cases) {
    PrintSession s;
    for (std::string_view k : c.keys) s.Script(k);
    if (!c.shown.empty()) {
      // The check is queued between the keys and runs while the menu is open, within this pass of
      // the loop, so the references to s and c are still valid.
      s.t.dev.Then([&] {
        EXPECT_EQ(TextAt(s.t.p, c.col, c.row, static_cast<int>(c.shown.size())), c.shown)
            << c.keys[0] << "\n"
            << ScreenDump(s.t.p);
      });
    }
    for (std::string_view k : c.close) s.Script(k);
    if (c.leaves) {
      PrintMenu(s.t.p.ui, s.t.p.catalog, s.t.p.settings);
    } else {
      s.RunMenu();
    }
    // A key left in the script would mean that the menu or what it opened ended too early.
    EXPECT_TRUE(s.t.dev.ScriptDone()) << c.keys[0];
    EXPECT_EQ(s.t.dev.bells(), c.bells) << c.keys[0];
    EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 1) << c.keys[0];
  }
}

// The "x" is no choice of the menu, so it must beep. If the menu waited for some key after the
// report, it would swallow the "x" and no bell would sound.
TEST(PrintMenu, AfterAReportTheMenuTakesTheNextKeyAtOnce) {
  PrintSession s;
  s.Keys({"2", "Esc"});
  s.t.dev.Then([&] {
    EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 2) << "the report's two boxes are closed";
    EXPECT_EQ(TextAt(s.t.p, 53, 6, 8), "2COLUMNS");
    EXPECT_EQ(TextAt(s.t.p, 3, 15, 3), "░░░");
  });
  s.RunMenu({"x"});
  EXPECT_EQ(s.t.dev.bells(), 1);
  // The selection is kept in the settings in its reduced form; 27 is the Esc that ended the menu.
  EXPECT_EQ(s.t.p.settings.PrintSelection, 27);
}

// The rows match the menu's lines: row 5 is the first line inside the box, row 9 the tagged files
// and row 12 "ESC", which leaves like the key.
TEST(PrintMenu, LeftClicksByRow) {
  struct Case {
    int row;
    std::string_view shown;  // what opens; empty when the click leaves
    int col, text_row;
  };
  const Case cases[] = {
      {5, kOneColumnReport.Sample, 3, 15},
      {6, kTwoColumnReport.Sample, 3, 15},
      {7, kThreeColumnReport.Sample, 3, 15},
      {9, kNoTaggedSample, 3, 15},
      {10, kSetupPrompt, 6, 15},
      {11, kDiskPrompt, 15, 5},
      {12, "", 0, 0},
  };
  for (const Case& c : cases) {
    PrintSession s({.mouse = true});
    s.t.dev.Click(53, c.row);  // the box's first inside column, where the pointer is held
    if (c.shown.empty()) {
      PrintMenu(s.t.p.ui, s.t.p.catalog, s.t.p.settings);
      EXPECT_TRUE(s.t.dev.ScriptDone());
      EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 1);
      continue;
    }
    s.t.dev.Then([&] {
      EXPECT_EQ(TextAt(s.t.p, c.col, c.text_row, static_cast<int>(c.shown.size())), c.shown)
          << c.row << "\n"
          << ScreenDump(s.t.p);
    });
    // The setup needs its whole run of answers, while the other prompts close with a single Esc.
    if (c.row == 10) {
      for (std::string_view k : SetupAnswers()) s.Script(k);
    } else {
      s.Script("Esc");
    }
    s.RunMenu();
  }
}

TEST(PrintMenu, ARightClickDoesNothing) {
  PrintSession s({.mouse = true});
  // Row 5 opens the one-column report on a left click, so the unchanged depth shows that the
  // button matters and not just the place.
  s.t.dev.RightClick(60, 5);
  s.t.dev.Then([&] { EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 2); });
  s.RunMenu();
  EXPECT_EQ(s.t.dev.bells(), 0);
}

}  // namespace
}  // namespace katalox::testing
