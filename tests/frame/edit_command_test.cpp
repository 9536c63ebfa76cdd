// Edit from the main menu: the browser runs, and only a change of the catalogue (not tags)
// makes the exit ask to save it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_session.h"
#include "support/screen.h"

namespace katalox::testing {
namespace {

TEST(EditCommand, OnlyChangesNotTagsAreSavedAtExit) {
  struct Case {
    std::vector<std::string> keys;  // in the list, before its Esc
    bool changed;
    std::size_t saved_bytes;  // the catalogue file after the exit
  };
  const Case cases[] = {
      {{"Space", "Space", "Down", "Space"}, false, 300},
      {{"Space", "Ctrl+T"}, false, 300},
      {{"Down", "Ctrl+D"}, true, 200},
      {{"Enter", "Ctrl+A"}, true, 300},
      {{"Ctrl+A", "Enter", "Ctrl+A", "Esc"}, true, 400},
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram({.rows = 25, .mouse = false});
    WriteCatalogue(t.dir, {MakeEntry(1, "ONE"), MakeEntry(2, "TWO"), MakeEntry(3, "THREE")});
    OpenMainScreen(t);
    const auto before = ReadFileBytes(t.dir / "VQMkx.dbs");
    t.dev.Type("e");
    for (const std::string& k : c.keys) ScriptKey(t.dev, k);
    ScriptKey(t.dev, "Esc");
    MainMenuStep(t.p);
    EXPECT_EQ(t.p.catalog.CatalogChanged, c.changed) << c.keys[0];
    EXPECT_TRUE(FindText(t.p, "  KATALOX by BRELLIN ").has_value()) << ScreenDump(t.p);
    EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);  // the menu bar's box alone

    if (c.changed) {
      t.dev.Then([&] {
        EXPECT_TRUE(FindText(t.p, "Save files ? (Y/N) :").has_value()) << ScreenDump(t.p);
      });
      ScriptKey(t.dev, "y");
    }
    ScriptKey(t.dev, "Space");  // the closing title
    EXPECT_TRUE(ShutDown(t.p));
    EXPECT_TRUE(t.dev.ScriptDone()) << c.keys[0];
    const auto after = ReadFileBytes(t.dir / "VQMkx.dbs");
    EXPECT_EQ(after.size(), c.saved_bytes) << c.keys[0];
    if (!c.changed) {
      EXPECT_EQ(after, before);
    }
    // The file never carries a tag.
    for (std::size_t i = 42; i < after.size(); i += kEntrySize) EXPECT_EQ(after[i], ' ') << i;
  }
}

TEST(EditCommand, StartUpForgetsTheLastSearch) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  t.p.search.LastSearchText = std::string_view("old");
  t.p.search.LastSearchHit = 5;
  OpenMainScreen(t);
  EXPECT_EQ(t.p.search.LastSearchText.length, 0);
  EXPECT_EQ(t.p.search.LastSearchHit, 0);
}

TEST(EditCommand, AnEmptyCatalogueShowsNothing) {
  auto t = MakeTestProgram({.rows = 25, .mouse = true});
  OpenMainScreen(t);
  const auto cells = ScreenCells(t);
  t.dev.Type("E");
  MainMenuStep(t.p);
  EXPECT_EQ(ScreenCells(t), cells);
  EXPECT_EQ(t.dev.bells(), 0);
}

}  // namespace
}  // namespace katalox::testing
