// The browse list as the user meets it: the page and its boxes in each layout, the cursor
// keys and their ends, tags, views, sorting, and every mouse zone.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "browse_session.h"
#include "browser/browse_catalog.h"
#include "platform/text_layer.h"
#include "support/files.h"

namespace katalox::testing {
namespace {

TEST(BrowseList, AnEmptyCatalogueReturnsAtOnceDrawingNothing) {
  BrowseSession s({.mouse = true});
  const std::string before = ScreenDump(s.t.p, true);
  s.Browse(1);
  EXPECT_EQ(ScreenDump(s.t.p, true), before);
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 0);
  EXPECT_EQ(s.t.dev.bells(), 0);
}

class BrowseLayouts : public ::testing::TestWithParam<int> {};

TEST_P(BrowseLayouts, DrawsBothBoxesTheCountLineAndTheMouseMarks) {
  BrowseSession s({.rows = GetParam(), .mouse = true});
  s.Fill(40);
  s.t.p.catalog.At(2).SetTagMark('#');
  s.t.p.catalog.TaggedCount = 1;
  const int r = s.R();
  const int e = s.E();
  const ColorScheme& c = s.t.p.settings.Colors;
  s.t.dev.Then([&] {
    const std::string dump = s.Dump();
    EXPECT_EQ(s.Shown(), Page(1, s.Rows(), s.Rows())) << dump;
    // Details view: disk number, the first 39 listing columns, two blanks, the label.
    EXPECT_EQ(TextAt(s.t.p, 12, s.ListRow(1), 59),
              "0001 " + Listing("F1") + "  LABEL" + std::string(9, ' '))
        << dump;
    // The header is the list box's title, cut to the inner width and so starting at col 12.
    EXPECT_EQ(TextAt(s.t.p, 12, r + 4, 59),
              "NUM  FILE  NAME      SIZE    DATE     TIME   VOLUME        ");
    EXPECT_EQ(AttrAt(s.t.p, 12, r + 4), 0x3E);
    EXPECT_EQ(CharAt(s.t.p, 71, r + 4), 0xBB);  // on top: double frame
    EXPECT_EQ(AttrAt(s.t.p, 71, r + 4), 0x0E);
    // Mouse marks over the left frame corners: down at the top, up at the bottom.
    EXPECT_EQ(CharAt(s.t.p, 11, r + 4), 25);
    EXPECT_EQ(CharAt(s.t.p, 11, r + e + 16), 24);
    EXPECT_EQ(AttrAt(s.t.p, 11, r + 4), 0x4E);
    EXPECT_EQ(AttrAt(s.t.p, 11, r + e + 16), 0x4E);
    // Colours: cursor line, tagged line, ordinary line, count line.
    EXPECT_EQ(AttrAt(s.t.p, 12, s.ListRow(1)), c.EditHighlighted);
    EXPECT_EQ(AttrAt(s.t.p, 12, s.ListRow(2)), c.EditTagged);
    EXPECT_EQ(AttrAt(s.t.p, 12, s.ListRow(3)), c.EditNormal);
    EXPECT_EQ(s.CountLine(), "TAGGED FILES 1   FOR SELECTIVE PRINT" + std::string(23, ' '));
    EXPECT_EQ(AttrAt(s.t.p, 70, s.ListRow(s.Rows() + 1)), c.EditStatus);
    // Key help below it, beneath the list: single frame.
    EXPECT_TRUE(ShowsAt(s.t.p, 19, s.HelpRow(1), "  ↑↓ PG↑ PG↓         | HOME END              "));
    EXPECT_TRUE(ShowsAt(s.t.p, 19, s.HelpRow(2), "  CNTRL+T UNTAG FILES| TAG FILES TO PRINT "));
    EXPECT_TRUE(ShowsAt(s.t.p, 19, s.HelpRow(3), "  CNTRL+D = DELETE   | CNTRL + A  = ADD NEW"));
    EXPECT_TRUE(ShowsAt(s.t.p, 19, s.HelpRow(4), "  F = SORT BY FILE   | D = SORT BY DISK"));
    EXPECT_TRUE(ShowsAt(s.t.p, 19, s.HelpRow(5), "  CNTRL+V DISPLAY    | S = SEARCH FOR STRING"));
    EXPECT_TRUE(ShowsAt(s.t.p, 19, s.HelpRow(6), "  RETURN MODIFY      | ESCAPE EXIT "));
    EXPECT_EQ(AttrAt(s.t.p, 19, s.HelpRow(6)), c.EditNormal);
    EXPECT_EQ(CharAt(s.t.p, 18, r + e + 17), 0xDA);
    EXPECT_TRUE(FindText(s.t.p, "VALID KEYS") == std::make_pair(36, r + e + 17));
    // The pointer is parked on key help line 3, column 20.
    EXPECT_EQ(s.t.m.mouse.x / 8 + 1, 20);
    EXPECT_EQ(s.t.m.mouse.y / 8 + 1, s.HelpRow(3));
  });
  s.t.dev.Key("Esc");
  const std::vector<std::uint8_t> before(s.t.m.video.bytes,
                                         s.t.m.video.bytes + s.t.m.video.rows * 160);
  s.Browse(1);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 0);
  EXPECT_EQ(
      std::vector<std::uint8_t>(s.t.m.video.bytes, s.t.m.video.bytes + s.t.m.video.rows * 160),
      before);
}

INSTANTIATE_TEST_SUITE_P(Rows, BrowseLayouts, ::testing::Values(25, 43, 50));

struct MoveCase {
  const char* name;
  int entries;
  std::vector<const char*> keys;
  int first_shown;  // entry on list row 1
  int cursor;       // CurrentIndex, shown on the cursor row
  int bells;
};

class BrowseMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(BrowseMoves, LandOnTheEntryAndPage) {
  const MoveCase& c = GetParam();
  BrowseSession s;
  s.Fill(c.entries);
  for (const char* k : c.keys) s.t.dev.Key(k);
  s.t.dev.Then([&] {
    EXPECT_EQ(s.b.state.CurrentIndex, c.cursor) << s.Dump();
    EXPECT_EQ(s.IndexOnRow(1), c.first_shown) << s.Dump();
    ASSERT_TRUE(s.CursorRow().has_value()) << s.Dump();
    EXPECT_EQ(s.IndexOnRow(*s.CursorRow()), c.cursor);
    EXPECT_EQ(s.t.dev.bells(), c.bells);
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_TRUE(s.t.dev.ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BrowseMoves,
    ::testing::Values(MoveCase{"EndWithTen", 10, {"End"}, 1, 1, 0},
                      MoveCase{"EndWithHundred", 100, {"End"}, 91, 91, 0},
                      MoveCase{"ViewOnEntry95StepsBackEight",
                               100,
                               {"End", "Down", "Down", "Down", "Down", "Ctrl+V"},
                               87,
                               87,
                               0},
                      MoveCase{"UpOnTheFirstIsSilent", 30, {"Up"}, 1, 1, 0},
                      MoveCase{"DownOnTheLastIsSilent", 12, {"End", "PgDn", "Down"}, 3, 12, 0},
                      MoveCase{"DownScrollsByOne", 30, {"PgDn", "Down"}, 3, 12, 0},
                      MoveCase{"PgDnThreeFromTheEndStopsOnTheLast",
                               40,
                               {"End", "Down", "Down", "Down", "Down", "Down", "Down", "PgDn"},
                               31,
                               40,
                               0},
                      MoveCase{"PgUpScrollsBackAPage", 40, {"PgDn", "PgDn", "PgUp"}, 11, 11, 0},
                      MoveCase{"UpScrollsAtTheTopRow", 40, {"End", "Up"}, 30, 30, 0},
                      MoveCase{"HomeRebuildsFromOne", 40, {"PgDn", "PgDn", "Home"}, 1, 1, 0},
                      MoveCase{"OtherExtendedKeysBeep", 20, {"Left", "F1", "Ins"}, 1, 1, 3},
                      MoveCase{"CtrlSDoesNothing", 20, {"Ctrl+S"}, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrowseList, DownOnTheLastRowScrollsOnlyTheEntryRows) {
  BrowseSession s;
  s.Fill(30);
  s.t.p.catalog.TaggedCount = 0;
  std::vector<std::string> rows_before;
  s.t.dev.Keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
  s.t.dev.Then([&] {
    for (int row = 1; row <= 25; ++row) rows_before.push_back(RowBytes(s.t.p, row));
  });
  s.t.dev.Key("Down");
  s.t.dev.Then([&] {
    EXPECT_EQ(s.Shown(), Page(2, 11)) << s.Dump();
    EXPECT_EQ(s.CursorRow(), 10);
    // The frame columns, the count line and everything outside the list stay as they were.
    for (int row = 1; row <= 25; ++row) {
      const std::string now = RowBytes(s.t.p, row);
      if (row >= s.ListRow(1) && row <= s.ListRow(10)) {
        EXPECT_EQ(now.substr(0, 11), rows_before[row - 1].substr(0, 11)) << row;
        EXPECT_EQ(now.substr(70), rows_before[row - 1].substr(70)) << row;
      } else {
        EXPECT_EQ(now, rows_before[row - 1]) << row;
      }
    }
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
}

TEST(BrowseList, SpaceOnTheLastEntryTagsItAndStays) {
  BrowseSession s;
  s.Fill(12);
  const ColorScheme& c = s.t.p.settings.Colors;
  s.t.dev.Keys({"End", "PgDn", "Space"});
  s.t.dev.Then([&] {
    EXPECT_TRUE(s.t.p.catalog.At(12).Tagged());
    EXPECT_EQ(s.t.p.catalog.TaggedCount, 1);
    EXPECT_EQ(s.b.state.CurrentIndex, 12);
    EXPECT_EQ(s.CountLine().substr(0, 37), "TAGGED FILES 1   FOR SELECTIVE PRINT ");
    EXPECT_EQ(AttrAt(s.t.p, 12, s.ListRow(10)), c.EditHighlightTagged) << s.Dump();
    EXPECT_EQ(s.t.p.catalog.At(12).Listing.length, 38);  // the mark is no text
  });
  // Space again untags; the cursor stays on the last entry.
  s.t.dev.Key("Space");
  s.t.dev.Then([&] {
    EXPECT_FALSE(s.t.p.catalog.At(12).Tagged());
    EXPECT_EQ(s.t.p.catalog.TaggedCount, 0);
    EXPECT_EQ(AttrAt(s.t.p, 12, s.ListRow(10)), c.EditHighlighted) << s.Dump();
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_FALSE(s.t.p.catalog.CatalogChanged);  // tags are no change of the catalogue
}

TEST(BrowseList, SpaceTagsAndMovesDownAndCtrlTUntagsAllFromTheCurrentEntry) {
  BrowseSession s;
  s.Fill(30);
  s.t.dev.Keys({"Space", "Space", "Down", "Space"});
  s.t.dev.Then([&] {
    EXPECT_EQ(s.t.p.catalog.TaggedCount, 3);
    EXPECT_EQ(s.b.state.CurrentIndex, 5);
    EXPECT_EQ(s.CountLine().substr(0, 14), "TAGGED FILES 3") << s.Dump();
  });
  s.t.dev.Key("Ctrl+T");
  s.t.dev.Then([&] {
    EXPECT_EQ(s.t.p.catalog.TaggedCount, 0);
    for (int i = 1; i <= 30; ++i) EXPECT_FALSE(s.t.p.catalog.At(i).Tagged()) << i;
    EXPECT_EQ(s.Shown(), Page(5, 14)) << s.Dump();
    EXPECT_EQ(s.CursorRow(), 1);
  });
  // With nothing tagged the page is still rebuilt from the current entry.
  s.t.dev.Keys({"Down", "Ctrl+T"});
  s.t.dev.Then([&] {
    EXPECT_EQ(s.Shown(), Page(6, 15)) << s.Dump();
    EXPECT_EQ(s.CountLine().substr(0, 37), "TAGGED FILES 0   FOR SELECTIVE PRINT ");
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_EQ(s.t.dev.bells(), 0);
}

TEST(BrowseList, CommentViewShowsNameExtensionAndComment) {
  BrowseSession s;
  s.Add(Entry(12345, Listing("README", ""), "the first one", "VOL"));
  s.Add(Entry(-3, Listing("B"), "", "VOL"));
  s.t.dev.Key("Ctrl+V");
  s.t.dev.Then([&] {
    EXPECT_TRUE(ShowsAt(s.t.p, 12, s.ListRow(1), "12345 README  .    the first one")) << s.Dump();
    EXPECT_TRUE(ShowsAt(s.t.p, 12, s.ListRow(2), "00-3 B       .TXT   "));
    EXPECT_EQ(TextAt(s.t.p, 12, s.R() + 4, 59),
              "NUM  FILE  NAME      COMMENT                               ");
  });
  s.t.dev.Key("Ctrl+V");
  s.t.dev.Then([&] { EXPECT_EQ(TextAt(s.t.p, 12, s.R() + 4, 11), "NUM  FILE  ") << s.Dump(); });
  s.t.dev.Key("Esc");
  s.Browse(1);
  // The view lasts one call.
  s.t.dev.Then([&] { EXPECT_EQ(TextAt(s.t.p, 12, s.R() + 4, 20), "NUM  FILE  NAME     "); });
  s.t.dev.Key("Esc");
  s.Browse(1);
}

// A label long enough to pass the window's edge is cut there; it never reaches the next row.
TEST(BrowseList, LinesKeepToTheirRowsWhateverTheirBytes) {
  BrowseSession s;
  s.Add(Entry(12345, Listing("A\r\nB", "\x07"), "", "LONGVOLUMELABEL"));
  s.Add(Entry(2, Listing("NEXT")));
  s.t.dev.Then([&] {
    EXPECT_EQ(RowBytes(s.t.p, s.ListRow(1)).substr(11, 59),
              "12345 " + Listing("A\r\nB", "\x07") + "  LONGVOLUMELAB")
        << s.Dump();
    EXPECT_TRUE(ShowsAt(s.t.p, 12, s.ListRow(2), "0002 NEXT"));
    EXPECT_EQ(s.t.dev.bells(), 0);
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
}

struct LetterCase {
  const char* key;
  std::vector<int> disks_after;  // the disk numbers in catalogue order
  int cursor_row;
  int bells;
};

class BrowseLetters : public ::testing::TestWithParam<LetterCase> {};

// Sorting from the list keeps the cursor's index number, not its entry.
TEST_P(BrowseLetters, SortBothCasesOrBeep) {
  const LetterCase& c = GetParam();
  BrowseSession s;
  s.Add(Entry(3, Listing("C")));
  s.Add(Entry(1, Listing("B")));
  s.Add(Entry(2, Listing("A")));
  s.t.dev.Key("Down");
  s.t.dev.Type(c.key);
  s.t.dev.Then([&] {
    std::vector<int> disks;
    for (int i = 1; i <= 3; ++i) disks.push_back(s.t.p.catalog.At(i).DiskNumber);
    EXPECT_EQ(disks, c.disks_after);
    EXPECT_EQ(s.b.state.CurrentIndex, 2);
    EXPECT_EQ(s.CursorRow(), c.cursor_row) << s.Dump();
    EXPECT_EQ(s.IndexOnRow(c.cursor_row), c.disks_after[1]);
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_EQ(s.t.dev.bells(), c.bells);
  EXPECT_FALSE(s.t.p.catalog.CatalogChanged);
}

INSTANTIATE_TEST_SUITE_P(Letters, BrowseLetters,
                         ::testing::Values(LetterCase{"d", {1, 2, 3}, 1, 3},
                                           LetterCase{"D", {1, 2, 3}, 1, 3},
                                           LetterCase{"f", {2, 1, 3}, 1, 3},
                                           LetterCase{"F", {2, 1, 3}, 1, 3},
                                           LetterCase{"x", {3, 1, 2}, 2, 1}));

TEST(BrowseList, LowerCaseSOpensTheSearch) {
  BrowseSession s;
  s.Fill(3);
  s.t.dev.Type("s");
  s.t.dev.Then(
      [&] { EXPECT_TRUE(FindText(s.t.p, "ENTER SEARCH STRING: ").has_value()) << s.Dump(); });
  s.t.dev.Type("f3");
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] { EXPECT_EQ(s.b.state.CurrentIndex, 3); });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_TRUE(s.t.dev.ScriptDone());
}

struct ZoneCase {
  const char* name;
  int col;
  int help_line;  // 0: the list box's left column, row given by list_row
  int list_row;
  int cursor;  // CurrentIndex afterwards in the 25-line layout
  int bells;
  bool tagged_1;  // whether entry 1 is tagged afterwards
  bool comment_view;
  int cursor_per_extra_row = 0;  // how the cursor moves with ListExtraRows
};

class BrowseZones : public ::testing::TestWithParam<std::tuple<ZoneCase, int>> {};

// Each click is followed by "H": read as an ordinary key it beeps, as an extended one it is Up.
TEST_P(BrowseZones, AClickStandsForItsKey) {
  const ZoneCase& c = std::get<0>(GetParam());
  BrowseSession s({.rows = std::get<1>(GetParam()), .mouse = true});
  s.Fill(30);
  const int row = c.help_line > 0 ? s.HelpRow(c.help_line) : s.R() + 4 + c.list_row;
  s.t.dev.Click(c.col, row);
  s.t.dev.Then([&] {
    EXPECT_EQ(s.b.state.CurrentIndex, c.cursor + c.cursor_per_extra_row * s.E()) << s.Dump();
    EXPECT_EQ(s.t.dev.bells(), c.bells);
    EXPECT_EQ(s.t.p.catalog.At(1).Tagged(), c.tagged_1);
    EXPECT_EQ(s.b.state.CommentView, c.comment_view);
  });
  s.t.dev.Type("H");
  s.t.dev.Then([&] { EXPECT_EQ(s.t.dev.bells(), c.bells + 1); });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_TRUE(s.t.dev.ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Zones, BrowseZones,
    ::testing::Combine(
        ::testing::Values(ZoneCase{"DownMark", 11, 0, 0, 2, 0, false, false},
                          ZoneCase{"DownArrowLabel", 22, 1, 0, 2, 0, false, false},
                          ZoneCase{"PgDnLabel", 30, 1, 0, 11, 0, false, false, 1},
                          ZoneCase{"EndLabel", 47, 1, 0, 21, 0, false, false, -1},
                          ZoneCase{"BetweenLabelsNothing", 23, 1, 0, 1, 0, false, false},
                          ZoneCase{"PastTheHotColumns", 50, 1, 0, 1, 0, false, false},
                          ZoneCase{"TagLabel", 59, 2, 0, 2, 0, true, false},
                          ZoneCase{"TagGapNothing", 40, 2, 0, 1, 0, false, false},
                          ZoneCase{"ViewLabel", 21, 5, 0, 1, 0, false, true},
                          ZoneCase{"ViewPastItsEnd", 36, 5, 0, 1, 0, false, false},
                          ZoneCase{"OutsideTheLeftEdge", 20, 3, 0, 1, 0, false, false}),
        ::testing::Values(25, 43, 50)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" +
             std::to_string(std::get<1>(info.param));
    });

TEST(BrowseMouse, AClickBelowTheLastEntryOpensTheFormForItAndTheMarksScroll) {
  BrowseSession s({.mouse = true});
  s.Fill(4);
  s.t.dev.Key("End");  // fewer than a page: from 1
  s.t.dev.Click(11, s.ListRow(8));
  s.t.dev.Then([&] {
    EXPECT_EQ(s.b.state.CurrentIndex, 4);
    EXPECT_TRUE(FindText(s.t.p, "OLD ENTRY").has_value()) << s.Dump();
    EXPECT_EQ(TextAt(s.t.p, 22, s.R() + 5, 7), "0004 F4");
  });
  s.t.dev.RightClick(40, 12);  // Esc in the form: the page comes back from entry 4
  s.t.dev.Then([&] {
    EXPECT_EQ(s.Shown(), Page(4, 4)) << s.Dump();
    EXPECT_EQ(CharAt(s.t.p, 11, s.R() + 4), 25);
  });
  s.t.dev.Click(11, s.R() + s.E() + 16);  // the up mark
  s.t.dev.Then([&] { EXPECT_EQ(s.Shown(), Page(3, 4)) << s.Dump(); });
  s.t.dev.Click(11, s.R() + 4);  // the down mark
  s.t.dev.Then([&] {
    EXPECT_EQ(s.b.state.CurrentIndex, 4);
    EXPECT_EQ(s.CursorRow(), 2) << s.Dump();
  });
  s.t.dev.RightClick(40, 3);
  s.Browse(1);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 0);
  EXPECT_EQ(s.t.dev.bells(), 0);
}

TEST(BrowseMouse, TheReleaseDecidesAndAKeyTypedMeanwhileWins) {
  BrowseSession s({.mouse = true});
  s.Fill(30);
  s.t.dev.Press(30, s.HelpRow(1));    // on PgDn
  s.t.dev.Release(22, s.HelpRow(1));  // released on the down arrow
  s.t.dev.Then([&] {
    EXPECT_EQ(s.b.state.CurrentIndex, 2) << s.Dump();
    EXPECT_EQ(s.t.dev.bells(), 0);
    s.t.dev.set_step_gap_ms(0);  // from here on the click and the key come together
  });
  s.t.dev.Click(30, s.HelpRow(1));
  // "P" is 80, the scan code of Down: typed, it is a letter that beeps, not a cursor key.
  s.t.dev.Type("P");
  s.t.dev.Then([&] {
    EXPECT_EQ(s.b.state.CurrentIndex, 2) << s.Dump();
    EXPECT_EQ(s.t.dev.bells(), 1);
    EXPECT_EQ(s.t.p.ui.boxes.LastKey, 'P');
    EXPECT_FALSE(s.b.state.MouseExtendedKey);
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_TRUE(s.t.dev.ScriptDone());
}

}  // namespace
}  // namespace katalox::testing
