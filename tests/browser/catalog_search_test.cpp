// The search: case folding, the repeat rule, the forward-only walk and the redrawn page.

#include "browser/catalog_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse_session.h"
#include "browser/browse_catalog.h"

namespace katalox::testing {
namespace {

// A key script is queued on the headless device and then played by one Browse call, so the Then
// checks fire in queue order while the browse is still open. SearchCase rows drive one or more
// searches within a single session; the tests after it cover moving between searches, redrawing
// and the typed line. The last test calls FindInListings directly, without a screen. In the screen
// tests an entry's disk number equals its index, which is how a list row tells what it shows.
struct SearchCase {
  const char* name;
  std::vector<std::string> listings;  // entry i (disk i) has listings[i - 1]
  std::vector<const char*> keys;      // before the first search
  std::vector<std::string> typed;     // one search each: "S", the text, Enter
  std::vector<int> hits;              // the entry found by each, 0 for none
};

// The instantiation puts Cases/ before the suite name, so the plain TEST(Search, ...) tests below
// form a suite of their own.
class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, FindsForwardFromWhereTheRuleSays) {
  const SearchCase& c = GetParam();
  BrowseSession s;
  // The comment and label share the word "secret", which no listing holds, so a search for it must
  // come back empty.
  for (std::size_t i = 0; i < c.listings.size(); ++i) {
    s.Add(Entry(static_cast<std::int16_t>(i + 1), c.listings[i], "secret note", "SECRETVOL"));
  }
  for (const char* k : c.keys) s.t.dev.Key(k);
  // The list rows before each search; the checks run later, as the script reaches them.
  std::vector<std::vector<std::string>> pages(c.typed.size());
  for (std::size_t n = 0; n < c.typed.size(); ++n) {
    const int hit = c.hits[n];
    // n is captured by value because the loop is over when this runs. Row 11 is the tagged-files
    // line under the ten entries.
    s.t.dev.Then([&, n] {
      for (int r = 1; r <= 11; ++r) pages[n].push_back(RowBytes(s.t.p, s.ListRow(r)));
    });
    s.t.dev.Type("S");
    s.t.dev.Then([&] {
      EXPECT_TRUE(ShowsAt(s.t.p, 19, 19, "ENTER SEARCH STRING: ")) << s.Dump();
      EXPECT_TRUE(ShowsAt(s.t.p, 36, 18, "VALID KEYS"));
    });
    // An empty text types nothing, leaving Enter alone, which is how a repeat is asked for.
    s.t.dev.Type(c.typed[n]);
    s.t.dev.Key("Enter");
    if (hit == 0) {
      s.t.dev.Then(
          [&] { EXPECT_TRUE(ShowsAt(s.t.p, 19, 21, "NO MATCH FOUND. PRESS A KEY")) << s.Dump(); });
      // The message waits for a key, and dismissing it must leave the page exactly as it was saved
      // before the search.
      s.t.dev.Key("Space");
      s.t.dev.Then([&, n] {
        EXPECT_FALSE(FindText(s.t.p, "NO MATCH").has_value()) << s.Dump();
        for (int r = 1; r <= 11; ++r) {
          EXPECT_EQ(RowBytes(s.t.p, s.ListRow(r)), pages[n][r - 1]) << n << " row " << r;
        }
      });
    } else {
      s.t.dev.Then([&, hit] {
        EXPECT_EQ(s.b.state.CurrentIndex, hit) << s.Dump();
        EXPECT_EQ(s.t.p.search.LastSearchHit, hit);
        EXPECT_EQ(s.IndexOnRow(1), hit);
        EXPECT_EQ(s.CursorRow(), 1);
        // The found entry heads the page, whatever follows it.
        const int last = std::min<int>(hit + 9, static_cast<int>(c.listings.size()));
        // A hit on entry 20 of 20 gives last = min(29, 20) = 20, so the page is 20 and nine blank
        // rows.
        EXPECT_EQ(s.Shown(), Page(hit, last));
        EXPECT_TRUE(ShowsAt(s.t.p, 12, s.ListRow(11), "TAGGED FILES 0   FOR SELECTIVE PRINT"));
        EXPECT_EQ(CharAt(s.t.p, 11, 4), 0xC9);  // the list is on top again
      });
    }
  }
  s.t.dev.Key("Esc");
  s.Browse(1);
  // A check the script never reached would pass unnoticed; this shows that the queue ran to its
  // end.
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 0);
}

std::vector<std::string> Files(std::vector<std::string> names) {
  std::vector<std::string> v;
  for (const std::string& n : names) v.push_back(Listing(n));
  return v;
}

// The repeat case has README at 1 and 4: the first search hits 1, the empty one goes on from 2 to
// 4, and the next starts at 5 and finds nothing. A new text starts over, so "ab" after "b" hits
// entry 1 again and not 3. The sixteen typed characters of the fifteen-character case differ from
// the listing in the last one, P against Z, and still match.
INSTANTIATE_TEST_SUITE_P(
    Cases, Search,
    ::testing::Values(
        SearchCase{"AnEmptyFirstSearchFindsTheCurrentEntry",
                   Files({"A", "B", "C", "D", "E"}),
                   {"Down", "Down"},
                   {""},
                   {3}},
        SearchCase{
            "LowerCaseFindsUpperCase", Files({"A", "B", "README", "C"}), {}, {"readme"}, {3}},
        SearchCase{"UpperCaseFindsTheLowerCaseTime",
                   {Listing("A"), Listing("B", "TXT", "10", "01/01/92", "12:30p")},
                   {},
                   {"12:30P"},
                   {2}},
        SearchCase{"MixedCaseIsBothCases", Files({"A", "README"}), {}, {"ReadMe"}, {2}},
        SearchCase{"RepeatGoesOnBehindTheHitThenFindsNothing",
                   Files({"README", "A", "B", "README", "C"}),
                   {},
                   {"readme", "", ""},
                   {1, 4, 0}},
        SearchCase{"OneEntry", Files({"ONLY"}), {}, {"nl"}, {1}},
        SearchCase{"CommentsAndLabelsAreNotSearched", Files({"A", "B"}), {}, {"secret"}, {0}},
        SearchCase{"TheTagMarkIsNoText", Files({"A", "B"}), {"Space"}, {"#"}, {0}},
        SearchCase{"ANewTextStartsAtOne", Files({"AB", "B", "AB"}), {}, {"b", "ab"}, {1, 1}},
        SearchCase{"OnlyFifteenCharactersCount",
                   {Listing("A"), "ABCDEFGHIJKLMNOZ"},
                   {},
                   {"abcdefghijklmnoP"},
                   {2}},
        SearchCase{"AHitOnTheLastEntryLeavesBlankRows",
                   Files({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                          "K", "L", "M", "N", "O", "P", "Q", "R", "S", "LAST"}),
                   {},
                   {"last"},
                   {20}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first search hits 2 and three Downs lead to 5. Starting behind the cursor would miss entry
// 5, so a repeat from below the hit has to include the cursor's own entry.
TEST(Search, RepeatAfterMovingBelowTheHitCanFindTheCursorsEntry) {
  BrowseSession s;
  for (const char* n : {"A", "README", "B", "C", "README", "D"}) {
    s.Add(Entry(static_cast<std::int16_t>(s.t.p.catalog.EntryCount() + 1), Listing(n)));
  }
  Script(s.t.dev, {"S", "readme", "Enter"});
  s.t.dev.Keys({"Down", "Down", "Down"});  // onto entry 5, itself a hit
  Script(s.t.dev, {"S", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_EQ(s.b.state.CurrentIndex, 5) << s.Dump();
    EXPECT_EQ(s.Shown(), Page(5, 6));
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  // The empty repeat leaves the stored text in place, in the case it was typed.
  EXPECT_EQ(s.t.p.search.LastSearchText.str(), "readme");
}

// A search redraws the rows over the old ones: a shorter line leaves nothing of the longer.
TEST(Search, TheRedrawnRowsLeaveNothingOfTheOldLines) {
  BrowseSession s;
  // Two blanks and this 14-letter label fill the 16 columns that must be blank once entry 2 takes
  // the row.
  s.Add(Entry(1, Listing("A"), "", "AVERYLONGLABEL"));
  s.Add(Entry(2, Listing("B"), "", ""));
  s.Add(Entry(3, Listing("C"), "", ""));
  Script(s.t.dev, {"S", "b", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_TRUE(ShowsAt(s.t.p, 12, s.ListRow(1), "0002 " + Listing("B") + std::string(16, ' ')))
        << s.Dump();
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
}

TEST(Search, TheTypedLineEchoesAndEscClearsIt) {
  BrowseSession s({.mouse = true});
  s.Fill(12);
  s.t.dev.Type("s");
  s.t.dev.Type("xyz");
  s.t.dev.Then(
      [&] { EXPECT_TRUE(ShowsAt(s.t.p, 19, 19, "ENTER SEARCH STRING: xyz")) << s.Dump(); });
  s.t.dev.Key("Backspace");
  s.t.dev.Then(
      [&] { EXPECT_TRUE(ShowsAt(s.t.p, 19, 19, "ENTER SEARCH STRING: xy ")) << s.Dump(); });
  // Esc empties the text but keeps the prompt open. Had "xy" stayed, the next keys would make
  // "xyf12" and find nothing.
  s.t.dev.Key("Esc");
  s.t.dev.Then(
      [&] { EXPECT_TRUE(ShowsAt(s.t.p, 19, 19, "ENTER SEARCH STRING:    ")) << s.Dump(); });
  s.t.dev.Type("f12");
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    EXPECT_EQ(s.b.state.CurrentIndex, 12) << s.Dump();
    EXPECT_EQ(CharAt(s.t.p, 11, 4), 25);  // the mouse marks are back on the frame
    EXPECT_EQ(CharAt(s.t.p, 11, 16), 24);
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_TRUE(s.t.dev.ScriptDone());
}

TEST(FindInListings, WalksForwardOnly) {
  Catalog c;
  for (const char* n : {"ABC", "", "XABC"}) {
    CatalogEntry e;
    e.Listing = std::string_view(n);
    ASSERT_TRUE(AppendEntry(c, e));
  }
  EXPECT_EQ(FindInListings(c, 1, "abc", "ABC"), 1);
  EXPECT_EQ(FindInListings(c, 2, "abc", "ABC"), 3);
  EXPECT_EQ(FindInListings(c, 2, "", ""), 3);  // an empty listing holds not even nothing
  EXPECT_EQ(FindInListings(c, 4, "", ""), 0);
  // A start below the first entry still walks up to 3, while a start past the end, 4 above, gives
  // 0.
  EXPECT_EQ(FindInListings(c, 0, "x", "X"), 3);
}

}  // namespace
}  // namespace katalox::testing
