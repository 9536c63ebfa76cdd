// New entries in a row, changing an entry beside its old text, and deleting at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse_session.h"
#include "browser/browse_catalog.h"
#include "catalog/catalog.h"

namespace katalox::testing {
namespace {

// These tests play scripted keys through the entry forms and the delete key, look at the screen
// from Then checks while the browse runs, and inspect the catalogue once it has returned. The
// form's rows come in a fixed order: disk, name, extension, size, date, time, comment. Enter moves
// to the next row, Ctrl+A accepts the form from whichever row it is on, and Esc leaves it.
// Accepting a new entry opens another form, so adding ends with Esc; accepting a change returns to
// the list.
TEST(NewEntries, EachFormProposesTheNextDiskAndRepeatsTheComment) {
  BrowseSession s;
  // Backspace edits the proposed disk number before the 7 is typed.
  s.t.dev.Keys({"Backspace"});
  s.t.dev.Type("7");
  Script(s.t.dev, {"Enter", "one", "Enter", "Enter", "Enter", "Enter", "Enter", "shared note",
                   "Enter", "Ctrl+A"});
  s.t.dev.Then([&] {
    // The status line counts the entry; the next form proposes disk 8 and the same comment.
    EXPECT_TRUE(ShowsAt(s.t.p, 1, 25, "FILES = 1      ACTIVE DRIVE = A")) << s.Dump();
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 9, "DISK #   :            8"));
  });
  // The six Enters after the name pass name, extension, size, date, time and comment, so the
  // proposed comment is taken over untyped.
  Script(s.t.dev, {"Enter", "two", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Ctrl+A"});
  s.t.dev.Then([&] { EXPECT_TRUE(ShowsAt(s.t.p, 1, 25, "FILES = 2 ")) << s.Dump(); });
  s.t.dev.Key("Esc");
  // The keys so far are merely queued, so this is still the row as it stood before the browse drew
  // anything.
  const std::string before_row_1 = RowBytes(s.t.p, 1);
  // Mode 5 goes straight to the form, where the other tests use mode 1 and come to it from the
  // list.
  s.Browse(5);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  ASSERT_EQ(s.t.p.catalog.EntryCount(), 2);
  EXPECT_EQ(s.t.p.catalog.At(1).DiskNumber, 7);
  EXPECT_EQ(s.t.p.catalog.At(2).DiskNumber, 8);
  // A typed comment is stored in capitals and padded to 40 characters: 11 for the text and 29
  // blanks.
  EXPECT_EQ(s.t.p.catalog.At(1).Comment.str(), "SHARED NOTE" + std::string(29, ' '));
  EXPECT_EQ(s.t.p.catalog.At(2).Comment.str(), s.t.p.catalog.At(1).Comment.str());
  EXPECT_EQ(s.t.p.catalog.NextDiskNumber, 9);
  // Add, Manual: no list is drawn, and the boxes are all closed again.
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 0);
  EXPECT_FALSE(FindText(s.t.p, "TAGGED FILES").has_value());
  EXPECT_EQ(RowBytes(s.t.p, 1), before_row_1);
}

TEST(NewEntries, EscInTheFirstFormFromTheListAddsNothingAndRedrawsFromOne) {
  BrowseSession s;
  s.Fill(30);
  // Paging down first moves the cursor well away from entry 1, so the return to the first page is
  // a real change.
  s.t.dev.Keys({"PgDn", "PgDn", "Ctrl+A"});
  s.t.dev.Then([&] { EXPECT_TRUE(FindText(s.t.p, "NEW DATA").has_value()) << s.Dump(); });
  s.t.dev.Key("Esc");
  s.t.dev.Then([&] {
    EXPECT_EQ(s.Shown(), Page(1, 10)) << s.Dump();
    EXPECT_EQ(s.CursorRow(), 1);
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 30);
  // Fill appends without setting this flag, so it would be true here only if the form had set it.
  EXPECT_FALSE(s.t.p.catalog.CatalogChanged);
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 0);
}

TEST(NewEntries, FromTheListTheNewEntryGoesToTheEndAndTheFormTakesTheEntrysColours) {
  BrowseSession s;
  s.Fill(3);
  // The mark and the count are separate state, so a test that tags an entry by hand has to set
  // both.
  s.t.p.catalog.At(1).SetTagMark('#');
  s.t.p.catalog.TaggedCount = 1;
  const ColorScheme& c = s.t.p.settings.Colors;
  s.t.dev.Key("Ctrl+A");
  // The cursor is on tagged entry 1, and the new form's disk field takes that entry's colour
  // although the new entry itself has no tag.
  s.t.dev.Then([&] { EXPECT_EQ(AttrAt(s.t.p, 23, 9), c.EditHighlightTagged) << s.Dump(); });
  // Ctrl+A accepts with the extension row just reached and the rest unvisited. The Esc closes the
  // form that opens next.
  Script(s.t.dev, {"Enter", "new", "Enter", "Ctrl+A", "Esc"});
  // Fill left the next disk number at 4, so the new entry shows as 4 on the row behind the other
  // three.
  s.t.dev.Then([&] { EXPECT_EQ(s.Shown(), Page(1, 4)) << s.Dump(); });
  s.t.dev.Key("Esc");
  s.Browse(1);
  ASSERT_EQ(s.t.p.catalog.EntryCount(), 4);
  EXPECT_EQ(s.t.p.catalog.At(4).Listing.str().substr(0, 8), "NEW     ");
  EXPECT_TRUE(s.t.p.catalog.CatalogChanged);
}

TEST(NewEntries, AFullCatalogueRefusesTheEntryAndTheProgramGoesOn) {
  BrowseSession s;
  // Filling to the very limit makes the next append the one that is refused.
  s.Fill(kCatalogCapacity);
  s.t.dev.Key("Ctrl+A");
  Script(s.t.dev, {"Enter", "extra", "Enter", "Ctrl+A"});
  s.t.dev.Then([&] {
    EXPECT_TRUE(FindText(s.t.p, "CATALOGUE FULL: 10000 FILES").has_value()) << s.Dump();
    EXPECT_EQ(s.t.dev.bells(), 1);
  });
  s.t.dev.Key("Enter");  // the box goes; the form stays with its text
  s.t.dev.Then([&] {
    EXPECT_FALSE(FindText(s.t.p, "CATALOGUE FULL").has_value()) << s.Dump();
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 10, "FILE     :        EXTRA")) << s.Dump();
    // The name stands right-aligned in a 12-character field: seven blanks and the five letters of
    // EXTRA.
    EXPECT_EQ(s.b.state.NameField.str(), "       EXTRA");
  });
  // The first Esc leaves the form that the refusal kept open, the second leaves the list.
  s.t.dev.Keys({"Esc", "Esc"});
  s.Browse(1);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_EQ(s.t.p.catalog.EntryCount(), kCatalogCapacity);
  EXPECT_FALSE(s.t.p.catalog.CatalogChanged);
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 0);
}

TEST(ChangeEntry, ShowsTheOldEntryFillsTheFormAndCtrlAAloneAddsOneBlank) {
  BrowseSession s;
  s.Fill(5);
  s.Add(Entry(42, Listing("BIG", "ZIP", "1234567", "12/31/91", "11:59p"), "old note", "VOL"));
  s.t.p.catalog.At(6).SetTagMark('#');
  s.t.p.catalog.TaggedCount = 1;
  // A value unlike any disk in the catalogue shows later whether accepting the change wrote this
  // field.
  s.t.p.catalog.NextDiskNumber = 100;
  // End and PgDn together bring the cursor to the last entry, here 6.
  s.t.dev.Keys({"End", "PgDn", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_TRUE(FindText(s.t.p, "OLD ENTRY") == std::make_pair(37, 4)) << s.Dump();
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 5, "          0042 BIG     .ZIP 1234567  12/31/91  11:59p"));
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 6, " COMMENT: old note"));
    // The change form shows the disk number with four digits, while a new form proposes a bare 8.
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 9, "DISK #   :         0042"));
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 10, "FILE     :          BIG"));
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 11, "EXT      :          ZIP"));
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 12, "SIZE     :      1234567"));
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 13, "DATE     :     12/31/91"));
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 14, "TIME     :       11:59p"));
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 15, "COMMENT  : old note"));
    EXPECT_TRUE(ShowsAt(s.t.p, 19, 19, "       RETURN to MOVE BETWEEN FIELDS"));
    EXPECT_TRUE(ShowsAt(s.t.p, 19, 22, "               CHANGED DATA"));
  });
  s.t.dev.Key("Ctrl+A");
  s.t.dev.Then([&] {
    // The page is rebuilt from the changed entry: 8 back, near the end.
    EXPECT_EQ(s.b.state.CurrentIndex, 6) << s.Dump();
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  const CatalogEntry& e = s.t.p.catalog.At(6);
  // The columns add up to 8+1+3+1+7+2+8+2+6 = 38 characters, and the added blank makes the length
  // 39. The tag mark is not part of this text.
  EXPECT_EQ(e.Listing.str(), Listing("BIG", "ZIP", "1234567", "12/31/91", "11:59p") + " ");
  EXPECT_EQ(e.Listing.length, 39);
  EXPECT_EQ(e.DiskNumber, 42);
  // A comment nobody retyped keeps its small letters and its length; a typed one would come back
  // in capitals and padded.
  EXPECT_EQ(e.Comment.str(), "old note");
  EXPECT_EQ(e.VolumeLabel.str(), "VOL");
  EXPECT_TRUE(e.Tagged());
  EXPECT_EQ(s.t.p.catalog.TaggedCount, 1);
  // A change sets the next disk number to the entry's own disk, 42, whereas a new entry sets it
  // one higher.
  EXPECT_EQ(s.t.p.catalog.NextDiskNumber, 42);
  EXPECT_TRUE(s.t.p.catalog.CatalogChanged);
}

TEST(ChangeEntry, TypedRowsReplaceTheFieldsAndEscLeavesTheEntryAlone) {
  BrowseSession s;
  s.Fill(20);
  s.t.dev.Keys({"Down", "Down", "Enter"});
  Script(s.t.dev, {"Enter", "renamed", "Enter", "Esc"});
  // Leaving the form by Esc redraws the list with the entry it was opened on, 3, at the top.
  s.t.dev.Then([&] {
    EXPECT_EQ(s.Shown(), Page(3, 12)) << s.Dump();
    EXPECT_EQ(s.CursorRow(), 1);
  });
  s.t.dev.Key("Enter");
  // The 12 replaces the whole shown number without a Backspace. After the name, five Enters pass
  // name, extension, size, date and time to reach the comment.
  Script(s.t.dev, {"12", "Enter", "renamed", "Enter", "Enter", "Enter", "Enter", "Enter", "note",
                   "Enter", "Ctrl+A"});
  s.t.dev.Key("Esc");
  s.Browse(1);
  const CatalogEntry& e = s.t.p.catalog.At(3);
  EXPECT_EQ(e.DiskNumber, 12);
  EXPECT_EQ(e.Listing.str(), Listing("RENAMED") + " ");
  EXPECT_EQ(e.Comment.str(), "NOTE" + std::string(36, ' '));
  // The form has no row for the volume label, so a change has to carry it over from the old entry.
  EXPECT_EQ(e.VolumeLabel.str(), "LABEL");
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 20);
}

// Six Enters walk past disk to time without typing, so the number accepted is the one the form was
// filled with, sign included.
TEST(ChangeEntry, ANegativeDiskNumberReadsBackWhenOnlyTheCommentChanges) {
  BrowseSession s;
  s.Add(Entry(-5, Listing("MINUS"), "old"));
  s.t.dev.Key("Enter");
  Script(s.t.dev, {"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "new", "Enter", "Ctrl+A"});
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_EQ(s.t.p.catalog.At(1).DiskNumber, -5);
  EXPECT_EQ(s.t.p.catalog.NextDiskNumber, -5);
}

// Listings that typed entries put together: a name or size longer than its column, or a
// shorter date, moves what follows.  Accepting the change form unchanged keeps them whole,
// whether Ctrl+A comes at once or after Enter on every row: nothing typed, nothing rewritten.
TEST(ChangeEntry, ShiftedListingsComeBackWhole) {
  const std::vector<std::string> listings = {
      "NINELETTR.TXT     123  01/05/92   1:05p", "BIG     .ZIP 12345678  12/31/91  11:59p",
      "DOC     .TXT     123  1/5/92   1:05p", "DOC     .TXT     123  01/5/92   1:05p"};
  for (const std::string& listing : listings) {
    // Seven is one Enter for each row of the form; zero accepts it as it opens.
    for (const int enters : {0, 7}) {
      // A new session for each pair keeps one run's catalogue and key queue out of the next.
      BrowseSession s;
      s.Add(Entry(3, listing, "note"));
      s.t.dev.Key("Enter");
      for (int i = 0; i < enters; ++i) s.t.dev.Key("Enter");
      s.t.dev.Key("Ctrl+A");
      s.t.dev.Then([&] {
        EXPECT_TRUE(ShowsAt(s.t.p, 12, s.ListRow(1), "0003 " + listing))
            << enters << " Enter" << s.Dump();
      });
      s.t.dev.Key("Esc");
      s.Browse(1);
      EXPECT_TRUE(s.t.dev.ScriptDone());
      const std::string after = s.t.p.catalog.At(1).Listing.str();
      EXPECT_EQ(after.substr(0, listing.size()), listing) << enters << " Enter";
      // The number of blanks added at the end is left open, but nothing other than blanks may
      // follow the original text.
      EXPECT_EQ(after.find_first_not_of(' ', listing.size()), std::string::npos) << after;
    }
  }
}

TEST(ChangeEntry, AShortListingGivesEmptyFields) {
  BrowseSession s;
  s.Add(Entry(1, "README  .TXT"));
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 10, "FILE     :       README")) << s.Dump();
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 11, "EXT      :          TXT"));
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 12, "SIZE     :             "));
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 14, "TIME     :             "));
  });
  // Accepting pads the empty size and time to their widths but gives an empty date no columns, so
  // the rebuilt listing has 12+1+7+4+6+1 = 31 characters, eight short of the usual 39.
  s.t.dev.Key("Ctrl+A");
  s.t.dev.Key("Esc");
  s.Browse(1);
  // Name, point, extension, blank, size in 7, two blanks, no date, two blanks, time in 6.
  EXPECT_EQ(s.t.p.catalog.At(1).Listing.str(),
            "README  .TXT " + std::string(7, ' ') + "    " + std::string(6, ' ') + " ");
}

// The shown values are disk numbers, which entries keep when others are deleted, while cursor is
// an index that closes up. After deleting the first of thirty, the top row shows disk 2 although
// the cursor's index is 1.
struct DeleteCase {
  const char* name;
  int entries;
  std::vector<const char*> keys;  // before Ctrl+D
  std::vector<int> shown;         // the page afterwards
  int cursor;
};

class DeleteEntryCases : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteEntryCases, RemovesAtOnceAndRebuildsThePage) {
  const DeleteCase& c = GetParam();
  BrowseSession s;
  s.Fill(c.entries);
  for (const char* k : c.keys) s.t.dev.Key(k);
  s.t.dev.Key("Ctrl+D");
  // Nothing is queued between Ctrl+D and this check, so a question before deleting would make it
  // fail.
  s.t.dev.Then([&] {
    EXPECT_EQ(s.Shown(), c.shown) << s.Dump();
    EXPECT_EQ(s.b.state.CurrentIndex, c.cursor);
    EXPECT_EQ(s.CursorRow(), 1);
    EXPECT_TRUE(ShowsAt(s.t.p, 1, 25, "FILES = " + std::to_string(c.entries - 1) + " "));
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_EQ(s.t.p.catalog.EntryCount(), c.entries - 1);
  EXPECT_TRUE(s.t.p.catalog.CatalogChanged);
  EXPECT_EQ(s.t.dev.bells(), 0);
}

// Deleting entry 3 moves the cursor to 2, and the row below it shows disk 4. Deleting the last of
// thirty shows nine entries, 21 to 29, and a blank row, for which Page supplies the 0.
INSTANTIATE_TEST_SUITE_P(Deletes, DeleteEntryCases,
                         ::testing::Values(
                             // 29 left, fewer than 8 after entry 29: the page starts at 21.
                             DeleteCase{"TheLastOfThirty", 30, {"End", "PgDn"}, Page(21, 29), 21},
                             DeleteCase{
                                 "TheFirstStaysOnOne", 30, {}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1},
                             DeleteCase{"InTheMiddleGoesToTheOneBefore",
                                        30,
                                        {"Down", "Down"},
                                        {2, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                                        2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteEntry, TheOnlyEntryEndsTheBrowseAndResetsTheDiskNumber) {
  BrowseSession s({.mouse = true});
  s.Fill(1);
  // Starting from 50 shows that emptying the catalogue resets the number to 1 and does not merely
  // leave it alone.
  s.t.p.catalog.NextDiskNumber = 50;
  const std::string before = ScreenDump(s.t.p, true);
  // No Esc follows, because deleting the last remaining entry must end the browse by itself.
  s.t.dev.Key("Ctrl+D");
  s.Browse(1);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 0);
  EXPECT_EQ(s.t.p.catalog.NextDiskNumber, 1);
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 0);
  EXPECT_TRUE(ShowsAt(s.t.p, 1, 25, "FILES = 0      ACTIVE DRIVE = A    MOUSE ON"));
  EXPECT_FALSE(FindText(s.t.p, "TAGGED FILES").has_value());
  EXPECT_TRUE(s.t.p.catalog.CatalogChanged);
}

TEST(DeleteEntry, ATaggedEntryLowersTheCount) {
  BrowseSession s;
  s.Fill(5);
  // Space tags and steps down, so entries 1 and 2 are tagged with the cursor on 3. Up returns to
  // 2, and deleting it leaves entry 1 as the one tagged.
  s.t.dev.Keys({"Space", "Space", "Up"});
  s.t.dev.Then([&] { EXPECT_TRUE(ShowsAt(s.t.p, 12, 15, "TAGGED FILES 2 ")) << s.Dump(); });
  s.t.dev.Key("Ctrl+D");
  s.t.dev.Then([&] {
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 15, "TAGGED FILES 1   FOR SELECTIVE PRINT")) << s.Dump();
  });
  s.t.dev.Key("Esc");
  s.Browse(1);
  EXPECT_EQ(s.t.p.catalog.TaggedCount, 1);
  EXPECT_TRUE(s.t.p.catalog.At(1).Tagged());
}

// The taller layouts move the boxes: the forms by BoxShift, the key help below by both.
TEST(EditingBoxes, FollowTheLayout) {
  for (int rows : {43, 50}) {
    BrowseSession s({.rows = rows});
    s.Fill(30);
    // Boxes at the top move by r alone. Those below the list also move by the rows the list has
    // gained, hence re.
    const int r = s.R();
    const int re = s.R() + s.E();
    s.t.dev.Key("Enter");
    s.t.dev.Then([&] {
      EXPECT_TRUE(ShowsAt(s.t.p, 37, r + 4, "OLD ENTRY")) << s.Dump();
      EXPECT_TRUE(ShowsAt(s.t.p, 37, r + 8, "NEW ENTRY"));
      EXPECT_TRUE(ShowsAt(s.t.p, 12, r + 9, "DISK #   :         0001"));
      // The change form's key help begins one row higher than that of the new form and the search,
      // which both begin at re + 18.
      EXPECT_TRUE(ShowsAt(s.t.p, 36, re + 17, "VALID KEYS"));
      EXPECT_TRUE(ShowsAt(s.t.p, 19, re + 22, "               CHANGED DATA"));
    });
    // Each box is closed before the next is opened, so all three are checked over the same list.
    s.t.dev.Key("Esc");
    s.t.dev.Key("Ctrl+A");
    s.t.dev.Then([&] {
      EXPECT_TRUE(ShowsAt(s.t.p, 37, r + 8, "NEW ENTRY")) << s.Dump();
      EXPECT_TRUE(ShowsAt(s.t.p, 36, re + 18, "VALID KEYS"));
      EXPECT_TRUE(ShowsAt(s.t.p, 19, re + 23, "                 NEW DATA"));
    });
    s.t.dev.Key("Esc");
    s.t.dev.Type("s");
    s.t.dev.Then([&] {
      EXPECT_TRUE(ShowsAt(s.t.p, 36, re + 18, "VALID KEYS")) << s.Dump();
      EXPECT_TRUE(ShowsAt(s.t.p, 19, re + 19, "ENTER SEARCH STRING: "));
    });
    s.t.dev.Type("f30");
    s.t.dev.Key("Enter");
    // The hit is the last entry, so the taller list shows 30 on its first row and blanks on the
    // other Rows() - 1.
    s.t.dev.Then([&] { EXPECT_EQ(s.Shown(), Page(30, 30, s.Rows())) << s.Dump(); });
    s.t.dev.Key("Esc");
    s.Browse(1);
    EXPECT_TRUE(s.t.dev.ScriptDone()) << rows;
    EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 0);
  }
}

}  // namespace
}  // namespace katalox::testing
