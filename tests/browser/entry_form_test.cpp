// The entry form: what typed rows become in the stored entry, the row rules, the keys it
// refuses, and how it looks.

#include "browser/entry_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse_session.h"
#include "browser/browse_catalog.h"
#include "browser/run_time_integer.h"

namespace katalox::testing {
namespace {

// Leading blanks, a sign and a $ for hexadecimal are read. Any other stray character, even a
// trailing blank, makes the whole value 0, so a typed 0 and a mistake look alike. Large numbers
// keep their low 16 bits as a signed value: 65537 - 65536 is 1, 32768 turns into -32768, and
// 999999999999 is $E8D4A50FFF, whose low word $0FFF is 4095.
TEST(RunTimeInteger, ReadsTheWayTheRunTimeDoes) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"7", 7},          {"          7 ", 0}, {"   7", 7},   {"$1F", 31},
      {"$1f", 31},       {"-12", -12},        {"+12", 12},   {"-$10", -16},
      {"", 0},           {"   ", 0},          {"-", 0},      {"$", 0},
      {"12A", 0},        {"$1G", 0},          {"1 2", 0},    {"32767", 32767},
      {"32768", -32768}, {"65537", 1},        {"$FFFF", -1}, {"999999999999", 4095},
      {"0007", 7},
  };
  // The quotes in the message make leading and trailing blanks visible when a case fails.
  for (const Case& c : cases) EXPECT_EQ(RunTimeInteger(c.text), c.value) << '"' << c.text << '"';
}

// The cut is made at the front, so the a or p at the end survives: "  1:05p" has seven characters
// and loses one blank, while six characters stay whole.
TEST(KeepLastSix, KeepsTheEnd) {
  EXPECT_EQ(KeepLastSix("  1:05p"), " 1:05p");
  EXPECT_EQ(KeepLastSix("12:00a"), "12:00a");
}

// The cases below fill this by position, so a new or moved member means editing them too. With
// entries 0 the disk, listing and comment are not compared.
struct FormCase {
  const char* name;
  std::vector<std::string> steps;  // typed into the first new form, before its Esc
  int entries;
  std::int16_t disk;
  std::string listing;
  std::string comment;
  // One past the stored disk number, but at least 1: disk 7 gives 8 and disk 0 gives 1. Disk 32767
  // leaves 32767, since 16 signed bits hold nothing higher.
  std::int16_t next_disk;
};

class NewForm : public ::testing::TestWithParam<FormCase> {};

// n must not be negative: the cast would turn -1 into the largest size_t and the string
// constructor would throw.
std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// The listing of a form whose rows kept their starting texts, but for what a case names.
std::string Typed(std::string name, std::string ext = "   ", std::string size = "      1",
                  std::string date = "01/01/92", std::string time = "00:00a") {
  // The starting texts with an eight-character name add up to 8+1+3+1+7+2+8+2+6 = 38 characters.
  // Nothing is padded or cut here, so a case passes each part at its stored width. A
  // twelve-character name gives 42, which is why that case cuts the result to 39 and adds the
  // blank itself.
  return name + "." + ext + " " + size + "  " + date + "  " + time;
}

TEST_P(NewForm, StoresTheTypedEntry) {
  const FormCase& c = GetParam();
  BrowseSession s;
  // The steps and the Esc are queued first and consumed while Browse runs, so the whole script has
  // to be in place before that call.
  Script(s.t.dev, c.steps);
  s.t.dev.Key("Esc");
  s.Browse(5);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  // This must be an ASSERT: with no entry stored, At(1) further down would ask for an entry that
  // is not there.
  ASSERT_EQ(s.t.p.catalog.EntryCount(), c.entries);
  // The changed mark has to follow the stored entry exactly; a form left without storing must not
  // leave the catalogue marked as changed.
  EXPECT_EQ(s.t.p.catalog.CatalogChanged, c.entries > 0);
  EXPECT_EQ(s.t.p.catalog.NextDiskNumber, c.next_disk);
  if (c.entries == 0) return;
  const CatalogEntry& e = s.t.p.catalog.At(1);
  EXPECT_EQ(e.DiskNumber, c.disk);
  EXPECT_EQ(e.Listing.str(), c.listing);
  EXPECT_EQ(e.Comment.str(), c.comment);
  // No case types a label, so each stored entry is expected to carry this fixed text.
  EXPECT_EQ(e.VolumeLabel.str(), "***VQM***");
  EXPECT_FALSE(e.Tagged());
}

// To read the steps, count the Enters: each commits its row and moves on through disk, name,
// extension, size, date, time and comment, then back to disk. So "Enter", "n", "Enter", "text",
// "Enter" keeps the disk, names the file N and puts TEXT in the extension row. Ctrl+A stores the
// committed fields and ignores text still being typed. The case names become test names, so they
// must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rows, NewForm,
    ::testing::Values(
        FormCase{"CtrlABeforeEnterOnTheDiskRowDoesNothing", {"Ctrl+A"}, 0, 0, "", "", 1},
        FormCase{"CtrlAAfterItStoresABlankName",
                 {"Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed(Blanks(8)),
                 Blanks(40),
                 2},
        FormCase{"TextNotCommittedIsNotTaken",
                 {"Enter", "readme", "Enter", "TXT", "Ctrl+A"},
                 1,
                 1,
                 Typed("README  "),
                 Blanks(40),
                 2},
        FormCase{"SizeRightAlignedInSeven",
                 {"Enter", "a", "Enter", "Enter", "123", "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("A       ", "   ", "    123"),
                 Blanks(40),
                 2},
        FormCase{"NineCharacterNameShiftsTheRest",
                 {"Enter", "abcdefghi", "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("ABCDEFGHI"),
                 Blanks(40),
                 2},
        FormCase{"LongFieldsCutTheListingAt40",
                 {"Enter", "abcdefghijkl", "Enter", "Enter", "123456789012", "Enter", "Ctrl+A"},
                 1,
                 1,
                 "ABCDEFGHIJKL.    123456789012  01/01/92 ",
                 Blanks(40),
                 2},
        FormCase{"DiskWithATrailingBlankIsZero",
                 {"7 ", "Enter", "Ctrl+A"},
                 1,
                 0,
                 Typed(Blanks(8)),
                 Blanks(40),
                 1},
        FormCase{"DiskWithLeadingBlanksIsItsValue",
                 {" 7", "Enter", "Ctrl+A"},
                 1,
                 7,
                 Typed(Blanks(8)),
                 Blanks(40),
                 8},
        FormCase{"DiskInHexadecimal",
                 {"$1f", "Enter", "Ctrl+A"},
                 1,
                 31,
                 Typed(Blanks(8)),
                 Blanks(40),
                 32},
        FormCase{"DiskNotANumberIsZero",
                 {"seven", "Enter", "Ctrl+A"},
                 1,
                 0,
                 Typed(Blanks(8)),
                 Blanks(40),
                 1},
        FormCase{"TimeWithPBecomesLowerCase",
                 {"Enter", "n", "Enter", "Enter", "Enter", "Enter", "1:05P", "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("N       ", "   ", "      1", "01/01/92", " 1:05p"),
                 Blanks(40),
                 2},
        FormCase{"TimeWithA",
                 {"Enter", "n", "Enter", "Enter", "Enter", "Enter", "12:00a", "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("N       ", "   ", "      1", "01/01/92", "12:00a"),
                 Blanks(40),
                 2},
        FormCase{"ExtensionCutToThree",
                 {"Enter", "n", "Enter", "text", "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("N       ", "TEX"),
                 Blanks(40),
                 2},
        FormCase{"DateWithALeadingBlankGetsItsZero",
                 {"Enter", "n", "Enter", "Enter", "Enter", " 1/05/92", "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("N       ", "   ", "      1", "01/05/92"),
                 Blanks(40),
                 2},
        FormCase{"ShortDateGetsAZeroInFront",
                 {"Enter", "n", "Enter", "Enter", "Enter", "1/5/92", "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("N       ", "   ", "      1", "01/5/92"),
                 Blanks(40),
                 2},
        FormCase{
            "ShortCommentPaddedTo40",
            {"Enter", "n", "Enter", "Enter", "Enter", "Enter", "Enter", "hello", "Enter", "Ctrl+A"},
            1,
            1,
            Typed("N       "),
            "HELLO" + Blanks(35),
            2},
        FormCase{"CommentOfTwelveKeptAsTyped",
                 {"Enter", "n", "Enter", "Enter", "Enter", "Enter", "Enter", "abcdefghijkl",
                  "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("N       "),
                 "ABCDEFGHIJKL",
                 2},
        FormCase{"TheCommentRowWrapsToTheDisk",
                 {"Enter", "n", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "9", "Enter",
                  "Ctrl+A"},
                 1,
                 9,
                 Typed("N       "),
                 Blanks(40),
                 10},
        FormCase{"BackspaceTakesBackTheLastCharacter",
                 {"Enter", "abx", "Backspace", "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("AB      "),
                 Blanks(40),
                 2},
        FormCase{"BackspaceOnANewRowThenEnterKeepsTheField",
                 {"Enter", "n", "Enter", "Enter", "Backspace", "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("N       "),
                 Blanks(40),
                 2},
        FormCase{"ThirteenthCharacterRefusedAndTheFortiethIsTheMarksCell",
                 {"Enter", "abcdefghijklm", "Enter", "Ctrl+A"},
                 1,
                 1,
                 Typed("ABCDEFGHIJKL").substr(0, 39) + " ",
                 Blanks(40),
                 2},
        FormCase{"LastDiskNumberStays",
                 {"32767", "Enter", "Ctrl+A"},
                 1,
                 32767,
                 Typed(Blanks(8)),
                 Blanks(40),
                 32767}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryForm, RefusedKeysBeepAndChangeNothing) {
  BrowseSession s({.mouse = true});
  // Six bells are expected in all: one for each of these four keys, one for the character above
  // 126 and one for the thirteenth letter. The left click adds none.
  s.t.dev.Keys({"Up", "F1", "Ctrl+B", "Tab"});
  s.t.dev.Type("\xE9");  // above 126
  s.t.dev.Type("abcdefghijkl");
  s.t.dev.Type("m");     // thirteenth on the disk row
  s.t.dev.Click(23, 9);  // the left button does nothing in the form
  s.t.dev.Then([&] {
    EXPECT_EQ(s.t.dev.bells(), 6);
    // The field covers columns 23 to 34, twelve cells, and shows letters in upper case. Column 35
    // staying blank proves that the refused m was not drawn past its end.
    EXPECT_TRUE(ShowsAt(s.t.p, 23, 9, "ABCDEFGHIJKL")) << s.Dump();
    EXPECT_TRUE(ShowsAt(s.t.p, 35, 9, " "));
  });
  s.t.dev.RightClick(40, 12);  // Esc
  s.Browse(5);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 0);
  // Depth 0 means that leaving by the right button also took down the boxes the form had opened.
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 0);
}

// The checks inside Then run at their place in the script, between the keys queued before and
// after them, so their order is part of the test. Columns and rows count from 1.
TEST(EntryForm, NewFormLooksAndShowsEachFieldAsTheUserReachesIt) {
  BrowseSession s;
  const ColorScheme& c = s.t.p.settings.Colors;
  s.t.dev.Then([&] {
    // Key help (18,18)-(64,24) and the form (11,8)-(71,17) over it.
    EXPECT_TRUE(ShowsAt(s.t.p, 19, 19, "                 A-Z  0-9")) << s.Dump();
    EXPECT_TRUE(ShowsAt(s.t.p, 19, 20, "       RETURN to MOVE BETWEEN FIELDS"));
    EXPECT_TRUE(ShowsAt(s.t.p, 19, 21, "  ESCAPE to ABORT        CNTRL+A to ACCEPT"));
    EXPECT_TRUE(ShowsAt(s.t.p, 19, 22, "      REMEMBER TO HIT RETURN TO ACCEPT    "));
    EXPECT_TRUE(ShowsAt(s.t.p, 19, 23, "                 NEW DATA"));
    EXPECT_EQ(AttrAt(s.t.p, 19, 19), c.EditNormal);
    // The mask keeps the background half of the colour and 15 sets a bright white foreground, so
    // the line stands out under any colour scheme: 0x1E would become 0x1F.
    EXPECT_EQ(AttrAt(s.t.p, 19, 22), (c.EditNormal & 0xF0) | 15);
    EXPECT_EQ(AttrAt(s.t.p, 18, 18), 0x1B);
    // The title is centred on the frame: columns 11 to 71 are 61 wide, (61 - 9) / 2 is 26, and 11
    // + 26 is 37.
    EXPECT_TRUE(FindText(s.t.p, "NEW ENTRY") == std::make_pair(37, 8));
    EXPECT_EQ(AttrAt(s.t.p, 37, 8), 0x70);
    EXPECT_EQ(AttrAt(s.t.p, 11, 8), 0x7E);
    // The label starts in column 12 and the field in column 23, so the right-aligned 1 stands in
    // column 34.
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 9, "DISK #   :            1"));
    EXPECT_EQ(AttrAt(s.t.p, 12, 9), (c.EditNormal & 0xF0) | 14);
    EXPECT_EQ(AttrAt(s.t.p, 23, 9), c.EditHighlighted);
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 10, "FILE     :             "));
    // The size already holds 1, yet its row stays blank until the user reaches it.
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 12, "SIZE     :             "));
    EXPECT_TRUE(ShowsAt(s.t.p, 12, 15, "COMMENT  : "));
  });
  s.t.dev.Type("12");
  s.t.dev.Then([&] {
    EXPECT_TRUE(ShowsAt(s.t.p, 23, 9, "12          ")) << s.Dump();
    EXPECT_EQ(AttrAt(s.t.p, 23, 9), c.EditHighlighted);
    // Only the typed characters are highlighted: 12 fills columns 23 and 24, so column 25 is back
    // to normal.
    EXPECT_EQ(AttrAt(s.t.p, 25, 9), c.EditNormal);
  });
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    EXPECT_TRUE(ShowsAt(s.t.p, 23, 9, "          12")) << s.Dump();
    EXPECT_EQ(AttrAt(s.t.p, 34, 9), c.EditNormal);
    EXPECT_EQ(AttrAt(s.t.p, 23, 10), c.EditHighlighted);  // the blank name, now edited
  });
  // These commit name, extension and size, which leaves the date on row 13 as the row being
  // edited.
  s.t.dev.Keys({"Enter", "Enter", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_TRUE(ShowsAt(s.t.p, 23, 12, "           1")) << s.Dump();
    // A field is shown as it is until its row is committed.
    EXPECT_TRUE(ShowsAt(s.t.p, 23, 13, "01/01/92    "));
    // Column 30 is the last character of the date, 23 + 8 - 1, so the highlight covers the field's
    // text to its end.
    EXPECT_EQ(AttrAt(s.t.p, 30, 13), c.EditHighlighted);
  });
  // Backspace with nothing typed clears the row's display; Enter shows the field again.
  s.t.dev.Key("Backspace");
  s.t.dev.Then([&] { EXPECT_TRUE(ShowsAt(s.t.p, 23, 13, "            ")) << s.Dump(); });
  s.t.dev.Key("Enter");
  // Backspace blanked only the display. Enter with nothing typed keeps the date and shows it
  // right-aligned, with 12 - 8 = 4 blanks in front.
  s.t.dev.Then([&] { EXPECT_TRUE(ShowsAt(s.t.p, 23, 13, "    01/01/92")) << s.Dump(); });
  s.t.dev.Key("Esc");
  s.Browse(5);
  // Five rows were committed by now, but Enter fills only the form's fields; without Ctrl+A
  // nothing reaches the catalogue.
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 0);
}

}  // namespace
}  // namespace katalox::testing
