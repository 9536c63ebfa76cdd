// The scan screen as the user meets it: the Add choice, the insert prompt, reading, the
// volume label, the file list with its keys and mouse zones, and the disk error.

#include "scanner/scan_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog_ops.h"
#include "frame/add_method.h"
#include "frame/screen_mode.h"
#include "platform/text_layer.h"
#include "scan_session.h"
#include "scanner/scan_list_view.h"
#include "screen/beep.h"

namespace katalox::testing {
namespace {

// File names on the list rows, from the name columns of each line.
std::vector<std::string> ShownNames(const ScanSession& s, int count) {
  // Column 22 follows the three index columns that start at 19, and 12 columns hold the
  // 8-character name, the dot and the extension. Only trailing blanks go, so a name without an
  // extension stays "FILE1   .". On a blank row find_last_not_of gives npos, npos + 1 wraps to 0,
  // and the name is empty instead of substr throwing.
  std::vector<std::string> names;
  for (int r = 1; r <= count; ++r) {
    std::string name = TextAt(s.t.p, 22, s.ListTop() + r - 1, 12);
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  return names;
}

// One walk of the same image: the IncludeSubdirs setting and the names expected on the list rows
// from the top. The expected file count in the label box comes from the size of names.
struct WalkCase {
  char include_subdirs;
  std::vector<std::string> names;
};

class ScanWalk : public ::testing::TestWithParam<WalkCase> {};

// The keys and checks are queued first and play only when ChooseAddMethod asks for input. A Then
// block therefore sees the screen as it stands after the keys queued before it, and what it
// captures by reference must live until ChooseAddMethod returns.
TEST_P(ScanWalk, ListsTheFilesInWalkOrderUnderTheLabel) {
  ScanSession s;
  s.MapImage("tree12.img");
  s.t.p.settings.IncludeSubdirs = GetParam().include_subdirs;
  const auto& want = GetParam().names;
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    EXPECT_EQ(ShownNames(s, static_cast<int>(want.size())), want) << s.Dump();
    // Index 0 on the row after the last expected name means that no further line is listed.
    // Without this check a longer list would pass, since ShownNames reads just the rows it is
    // asked for.
    EXPECT_EQ(s.IndexOnRow(static_cast<int>(want.size()) + 1), 0) << s.Dump();
    // Volume label box: (1,4)-(17,9).
    EXPECT_EQ(TextAt(s.t.p, 2, 5, 15), "Vol Label IS   ");
    EXPECT_EQ(TextAt(s.t.p, 2, 6, 15), "CATALOGDISK    ");
    EXPECT_EQ(TextAt(s.t.p, 2, 7, 15), "FILES READ     ");
    // One digit and 14 blanks fill the 15 inner columns, so this comparison works for expected
    // lists of up to nine files.
    EXPECT_EQ(TextAt(s.t.p, 2, 8, 15), std::to_string(want.size()) + std::string(14, ' '));
  });
  s.t.dev.Key("Esc");
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  // Escape drops the list without adding an entry, but the label that was read stays in
  // ScanVolume.
  EXPECT_EQ(s.t.p.scanner.ScanVolume.str(), "CATALOGDISK");
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 0);
}

// With 'N' A and B drop out, so they come from subdirectories. With 'Y' they stand between FILE1
// and FILE2: the walk goes into a directory where it meets it and does not list the root's files
// first.
INSTANTIATE_TEST_SUITE_P(
    Subdirectories, ScanWalk,
    ::testing::Values(WalkCase{'Y', {"FILE1   .", "A       .", "B       .", "FILE2   ."}},
                      WalkCase{'N', {"FILE1   .", "FILE2   ."}}));

TEST(ScanScreen, DrawsEveryBoxWithItsTextsAndColours) {
  ScanSession s;
  s.MapImage("tree12.img");
  s.t.dev.Type("d");
  s.t.dev.Then([&] {
    // Insert disk box (18,19)-(64,23), red background inside.
    EXPECT_EQ(TextAt(s.t.p, 19, 20, 33), "          INSERT DISK IN DRIVE  A") << s.Dump();
    EXPECT_EQ(TextAt(s.t.p, 19, 21, 33), "          PRESS ENTER TO CONTINUE");
    EXPECT_EQ(TextAt(s.t.p, 19, 22, 29), "              ESCAPE TO ABORT");
    // The high four bits of a text attribute hold the background, and 4 is red. The frame below is
    // 0x74, red on light grey, so the red background does not reach it.
    EXPECT_EQ(AttrAt(s.t.p, 40, 21) >> 4, 4);
    EXPECT_EQ(AttrAt(s.t.p, 18, 19), 0x74);
  });
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    // File list (18,5)-(64,17): title in the top frame, lines from (19,6).
    const std::string title = " FILES on DRIVE A      DISK# 1";
    // The box is 47 columns wide, from 18 to 64. The title has 30 characters, so (47 - 30) / 2 = 8
    // columns of frame stand before it and it starts at column 26.
    const int title_col = 18 + (47 - static_cast<int>(title.size())) / 2;
    EXPECT_EQ(TextAt(s.t.p, title_col, 5, static_cast<int>(title.size())), title) << s.Dump();
    EXPECT_EQ(AttrAt(s.t.p, title_col, 5), 0x71);
    EXPECT_EQ(AttrAt(s.t.p, 18, 5), 0x0E);
    EXPECT_EQ(CharAt(s.t.p, 18, 5), 0xC9);  // top box: double frame
    // Index, two spaces, name, two spaces, size in 7, date, time: the DirectoryLine's columns.
    EXPECT_EQ(TextAt(s.t.p, 19, 6, 44),
              std::string("1  ") + "FILE1   .   " + "  " + "      6" + "  01/05/92  " + " 1:07p  ");
    EXPECT_EQ(TextAt(s.t.p, 19, 7, 44),
              std::string("2  ") + "A       .   " + "  " + "      2" + "  02/06/93  " + " 8:30a  ");
    // The cursor bar spans the whole inside; other lines are yellow on black.
    for (int col = 19; col <= 63; ++col) EXPECT_EQ(AttrAt(s.t.p, col, 6), 0x02) << col;
    EXPECT_EQ(AttrAt(s.t.p, 19, 7), 0x0E);
    // Valid keys (18,19)-(64,23) with its title, in FilesNormal.
    EXPECT_EQ(TextAt(s.t.p, 19, 20, 37), "   SPACE = TAG/UNTAG | ↑↓ PG↑ PG↓    ");
    EXPECT_EQ(TextAt(s.t.p, 19, 21, 42), "   CNTRL+T = TAG ALL | CNTRL+U = UNTAG ALL");
    EXPECT_EQ(TextAt(s.t.p, 19, 22, 37), "   RETURN TO ACCEPT  | ESCAPE TO EXIT");
    EXPECT_EQ(AttrAt(s.t.p, 19, 20), 0x0E);
    EXPECT_TRUE(FindText(s.t.p, "VALID KEYS").has_value());
    EXPECT_EQ(CharAt(s.t.p, 18, 19), 0xDA);  // beneath the list: single frame
    // Volume label box frame.
    EXPECT_EQ(AttrAt(s.t.p, 1, 4), 0x14);
  });
  s.t.dev.Key("Esc");
  // The rows are saved here although the keys are already queued, because nothing has been drawn
  // by them yet. Row 25 is left out: the scan rewrites it with the file count, so it is checked by
  // itself afterwards.
  std::vector<std::string> before;
  for (int row = 1; row <= 24; ++row) before.push_back(RowBytes(s.t.p, row));
  ChooseAddMethod(s.t.p);
  // Every box is gone; the status row shows the count in black.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(RowBytes(s.t.p, row), before[row - 1]) << row;
  EXPECT_EQ(TextAt(s.t.p, 1, 25, 9), "FILES = 0");
  EXPECT_EQ(AttrAt(s.t.p, 1, 25) & 0x0F, 0);
  // The count is drawn in black, but the current text colour must be yellow again afterwards, or
  // whatever is written next without setting a colour would come out black.
  EXPECT_EQ(platform::TextAttr(s.t.m) & 0x0F, 14);
}

// On drive C there is no diskette to insert, so the first prompt line is left out and the other
// two move up: PRESS ENTER stands in row 20 here and in row 21 for drive A.
TEST(ScanScreen, PromptWithoutInsertLineOffTheDisketteDrives) {
  ScanSession s;
  s.t.p.settings.ActiveDrive = 'C';
  s.MapImage("tree12.img", 'C');
  s.t.dev.Type("d");
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 19, 20, 33), "          PRESS ENTER TO CONTINUE") << s.Dump();
    EXPECT_EQ(TextAt(s.t.p, 19, 21, 29), "              ESCAPE TO ABORT");
    EXPECT_FALSE(FindText(s.t.p, "INSERT").has_value());
  });
  s.t.dev.Key("Esc");
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
}

TEST(ScanScreen, PromptBeepsAtOtherKeysAndEscapeReadsNothing) {
  ScanSession s;
  s.MapImage("tree12.img");
  s.t.p.scanner.list.ScanCount = 3;  // left from an earlier scan
  s.t.dev.Type("d");
  s.t.dev.Type("x");
  s.t.dev.Key("Down");
  s.t.dev.Then([&] {
    // One beep each for x and Down, and the prompt is still waiting. The count is still 2 after
    // the run, so Escape itself makes no sound.
    EXPECT_EQ(s.t.dev.bells(), 2);
    EXPECT_TRUE(FindText(s.t.p, "PRESS ENTER TO CONTINUE").has_value()) << s.Dump();
  });
  s.t.dev.Key("Esc");
  ChooseAddMethod(s.t.p);
  EXPECT_EQ(s.t.dev.bells(), 2);
  // The old count of 3 survives because Escape leaves the prompt before the list is cleared for
  // reading. Once Enter has been pressed, even a failed read leaves 0, as the DiskError cases
  // show.
  EXPECT_EQ(s.t.p.scanner.list.ScanCount, 3);
  EXPECT_FALSE(FindText(s.t.p, "PRESS ENTER").has_value());
}

// A way for the scan to fail. The map function runs on a fresh session before any key is queued
// and may change the drive mapping, the settings or both.
struct ErrorCase {
  const char* name;
  std::function<void(ScanSession&)> map;
  const char* reason;  // the cause the box names under its first line
};

class DiskError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DiskError, ShowsTheBoxAndChangesNothing) {
  ScanSession s;
  GetParam().map(s);
  s.t.p.scanner.list.ScanCount = 3;
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 19, 20, 39), "    DISK ERROR   PLEASE CHECK AND RETRY") << s.Dump();
    const std::string reason = GetParam().reason;
    // The reason is centred in 45 columns, and an odd blank goes to the right: "NO FILES FOUND"
    // has 14 characters, so 15 blanks stand before it and 16 after it.
    const std::size_t left = (45 - reason.size()) / 2;
    EXPECT_EQ(TextAt(s.t.p, 19, 21, 45),
              std::string(left, ' ') + reason + std::string(45 - left - reason.size(), ' '));
    EXPECT_EQ(TextAt(s.t.p, 19, 22, 32), "          PRESS ANY TO CONTINUE.");
  });
  s.t.dev.Type("q");
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  // The count set to 3 above must be gone, so a failed read cannot leave the lines of an earlier
  // scan to be taken for this disk's. The disk number below stays at 1, since no disk was added.
  EXPECT_EQ(s.t.p.scanner.list.ScanCount, 0);
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 0);
  EXPECT_EQ(s.t.p.catalog.NextDiskNumber, 1);
  EXPECT_FALSE(FindText(s.t.p, "DISK ERROR").has_value());
  EXPECT_NE(TextAt(s.t.p, 1, 25, 7), "FILES =");  // no status update without a list
}

INSTANTIATE_TEST_SUITE_P(
    Drives, DiskError,
    ::testing::Values(
        ErrorCase{"EmptyImage", [](ScanSession& s) { s.MapImage("empty12.img"); },
                  "NO FILES FOUND"},
        ErrorCase{"NothingMatches",
                  [](ScanSession& s) {
                    s.MapImage("tree12.img");
                    s.t.p.settings.FileMask = "*.BAS";
                  },
                  "NO FILES MATCH *.BAS"},
        ErrorCase{"NoStartDirectory",
                  [](ScanSession& s) {
                    s.MapImage("tree12.img");
                    s.t.p.settings.StartPath = ":\\NOPE\\";
                  },
                  "START DIRECTORY NOT FOUND"},
        ErrorCase{"Unmapped", [](ScanSession& s) { s.t.p.settings.ActiveDrive = 'D'; },
                  "NO DRIVE D: IN devices.cfg"},
        ErrorCase{"MissingImage", [](ScanSession& s) { s.Map('A', s.t.dir / "gone.img"); },
                  "NO FILE OR DIRECTORY FOR A: IN devices.cfg"},
        ErrorCase{"Pipe",
                  [](ScanSession& s) {
                    // A plain open of a FIFO for reading waits until a writer comes, and none
                    // comes here. The scan has to report the drive as not ready instead of
                    // hanging. The assertion returns only from this lambda, so the test body still
                    // runs on if mkfifo fails.
                    ASSERT_EQ(mkfifo((s.t.dir / "pipe").c_str(), 0600), 0);
                    s.Map('A', s.t.dir / "pipe");
                  },
                  "DRIVE A: NOT READY"},
        ErrorCase{"DamagedFileSystem", [](ScanSession& s) { s.MapImage("trunc12.img"); },
                  "DAMAGED IMAGE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanScreen, HiddenSystemAndReadOnlyFilesAreListedNotTheLabel) {
  ScanSession s;
  s.MapImage("attrs12.img");
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    // The scanned line count is used as the number of rows to read, so the image's files must fit
    // on the first page. The loop below looks for each name anywhere in the list and does not
    // depend on their order.
    const auto names = ShownNames(s, s.t.p.scanner.list.ScanCount);
    for (const char* want : {"PLAIN   .TXT", "HIDDEN  .TXT", "SYSTEM  .SYS", "READONLY.DOC"}) {
      EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want << s.Dump();
    }
    // NONE is only what the box shows when no label is found. ScanVolume itself stays empty, as
    // checked after the run, so the word never gets into the data as a label.
    EXPECT_EQ(TextAt(s.t.p, 2, 6, 4), "NONE");
  });
  s.t.dev.Key("Esc");
  ChooseAddMethod(s.t.p);
  EXPECT_FALSE(s.t.p.scanner.LabelFound);
  EXPECT_EQ(s.t.p.scanner.ScanVolume.str(), "");
}

TEST(ScanScreen, SixHundredFilesListTheFirst512) {
  ScanSession s;
  s.MapImage("many12.img");
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  // The blank after 512 is part of the check: it rules out a longer number that begins with the
  // same digits. The files beyond the limit are dropped without the disk error box, and the list
  // is still usable.
  s.t.dev.Then([&] { EXPECT_EQ(TextAt(s.t.p, 2, 8, 4), "512 ") << s.Dump(); });
  s.t.dev.Key("Esc");
  ChooseAddMethod(s.t.p);
  EXPECT_EQ(s.t.p.scanner.list.ScanCount, 512);
}

// Keys, each followed by the indices the list rows show and the cursor's row.
struct PageStep {
  std::vector<std::string> keys;
  int first, last;  // lines shown from row 1
  int cursor_row;
  int cursor_line;
};

// A list of so many files and the steps played on it in turn, each starting where the one before
// left the cursor and the page. The steps' expected numbers depend on screen_rows, since the page
// length comes from the layout.
struct PageCase {
  const char* name;
  int files;
  std::vector<PageStep> steps;
  int screen_rows = 25;  // the layout: 11, 17 or 19 list rows
};

class PageKeys : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageKeys, MoveTheCursorAndThePage) {
  ScanSession s({.rows = GetParam().screen_rows});
  if (GetParam().screen_rows != 25) {
    // The adapter type is stored before SetScreenMode is called with the same frame, and the mode
    // is set before ListRows is read. Read earlier, rows would hold the page length of the 25-line
    // layout.
    s.t.p.frame.AdapterType = DetectAdapter(s.t.p.m());
    SetScreenMode(s.t.p.ui, s.t.p.frame);
  }
  const int rows = s.ListRows();
  s.MapFiles(GetParam().files);
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    EXPECT_EQ(s.ShownIndices(), Lines(1, std::min(rows, GetParam().files), rows)) << s.Dump();
    EXPECT_EQ(s.CursorRow(), 1);
  });
  for (const PageStep& step : GetParam().steps) {
    for (const auto& key : step.keys) s.t.dev.Key(key);
    // The step is captured by reference and used only once ChooseAddMethod runs, after this loop
    // has ended. That holds because step refers to an element of the test parameter. A loop
    // variable taken by value would be gone by then.
    s.t.dev.Then([&] {
      EXPECT_EQ(s.ShownIndices(), Lines(step.first, step.last, rows)) << s.Dump();
      EXPECT_EQ(s.CursorRow(), step.cursor_row) << s.Dump();
      EXPECT_EQ(s.t.p.scanner.ScanCursor, step.cursor_line);
    });
  }
  s.t.dev.Key("Esc");
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PageKeys,
    ::testing::Values(
        PageCase{"FiveFiles",
                 5,
                 {{{"Down", "Down", "Down", "Down"}, 1, 5, 5, 5},
                  {{"Down"}, 1, 5, 5, 5},
                  {{"PgDn"}, 1, 5, 1, 1},
                  {{"PgUp"}, 1, 5, 1, 1},
                  {{"Up"}, 1, 5, 1, 1}}},
        PageCase{"ThirtyFiles",
                 30,
                 {{{"PgDn"}, 12, 22, 1, 12},
                  {{"PgDn"}, 20, 30, 1, 20},
                  {{"PgUp"}, 9, 19, 1, 9},
                  {{"PgUp"}, 1, 11, 1, 1},
                  {{"Up"}, 1, 11, 1, 1}}},
        // Each page step starts after the last line shown, or ends the last
        // page at the last line: no line is passed over, none shown twice but
        // on the last page.
        PageCase{"ThirtySixFiles",
                 36,
                 {{{"PgDn"}, 12, 22, 1, 12},
                  {{"PgDn"}, 23, 33, 1, 23},
                  {{"PgDn"}, 26, 36, 1, 26},
                  {{"PgDn"}, 26, 36, 1, 26},
                  {{"PgUp"}, 15, 25, 1, 15},
                  {{"PgUp"}, 4, 14, 1, 4},
                  {{"PgUp"}, 1, 11, 1, 1}}},
        PageCase{"FromTheMiddle",
                 36,
                 {{{"Down", "Down", "PgDn"}, 12, 22, 1, 12},
                  {{"Down", "Down", "Down", "PgDn"}, 23, 33, 1, 23}}},
        PageCase{"ThirtyThreeFilesIn43Lines",
                 33,
                 {{{"PgDn"}, 17, 33, 1, 17}, {{"PgDn"}, 17, 33, 1, 17}, {{"PgUp"}, 1, 17, 1, 1}},
                 43},
        PageCase{"ThirtyFiveFilesIn50Lines",
                 35,
                 {{{"PgDn"}, 17, 35, 1, 17}, {{"PgDn"}, 17, 35, 1, 17}, {{"PgUp"}, 1, 19, 1, 1}},
                 50},
        PageCase{"ScrollingPastTheEdges",
                 30,
                 {{std::vector<std::string>(12, "Down"), 3, 13, 11, 13},
                  {std::vector<std::string>(11, "Up"), 2, 12, 1, 2},
                  {{"Up"}, 1, 11, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanScreen, ScrollingKeepsThreeDigitLinesWhole) {
  ScanSession s;
  s.MapFiles(120);
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  for (int i = 0; i < 9; ++i) s.t.dev.Key("PgDn");  // top line 100
  const auto rows_match = [&] {
    const int top = s.t.p.scanner.ScanCursor - (*s.CursorRow()) + 1;
    for (int r = 1; r <= 11; ++r) {
      const std::string want = ScanListText(s.t.p.scanner.list, top + r - 1);
      // The wanted text is padded to the full 45 columns, so characters left over from a longer or
      // scrolled line fail the comparison as well.
      EXPECT_EQ(TextAt(s.t.p, 19, 5 + r, 45), want + std::string(45 - want.size(), ' '))
          << "row " << r << s.Dump();
    }
  };
  for (int i = 0; i < 12; ++i) s.t.dev.Key("Down");
  s.t.dev.Then(rows_match);
  for (int i = 0; i < 14; ++i) s.t.dev.Key("Up");
  s.t.dev.Then(rows_match);
  s.t.dev.Key("Esc");
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
}

// Names are data: a line feed, carriage return, backspace or bell in a name is drawn as its
// glyph on the line's own row, so the cursor row and ScanCursor never part.  Before, the line
// feed of line 1 pushed the cursor a row down, and Up, Space, Up, Up walked the cursor to
// line -1 and tagged outside the arrays.
TEST(ScanScreen, ControlBytesInNamesStayOnTheirRows) {
  ScanSession s;
  s.MapImage("ctrl12.img");
  // One number serves as both line and row because the five files fit on one page and the list
  // never scrolls. If a control byte moved the output position, the two would part. Rows 1 to 4
  // begin with A, C, E and G, each followed by one of the bytes, and column 31 is where the
  // extension belongs.
  const auto rows_hold_their_lines = [&](int cursor) {
    EXPECT_EQ(s.t.p.scanner.ScanCursor, cursor) << s.Dump();
    EXPECT_EQ(s.CursorRow(), cursor) << s.Dump();
    EXPECT_EQ(s.ShownIndices(), Lines(1, 5)) << s.Dump();
    const char bytes[] = {'\n', '\r', '\b', '\a'};
    for (int r = 1; r <= 4; ++r) {
      EXPECT_EQ(CharAt(s.t.p, 22, s.ListTop() + r - 1), 'A' + 2 * (r - 1)) << r;
      EXPECT_EQ(CharAt(s.t.p, 23, s.ListTop() + r - 1), bytes[r - 1]) << r;
      EXPECT_EQ(TextAt(s.t.p, 31, s.ListTop() + r - 1, 3), "TXT") << r << s.Dump();
    }
  };
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] { rows_hold_their_lines(1); });
  s.t.dev.Key("Up");
  s.t.dev.Then([&] { rows_hold_their_lines(1); });
  s.t.dev.Key("Space");
  s.t.dev.Then([&] { rows_hold_their_lines(2); });
  s.t.dev.Key("Up");
  s.t.dev.Key("Up");
  s.t.dev.Then([&] { rows_hold_their_lines(1); });
  for (int i = 0; i < 5; ++i) s.t.dev.Key("Down");
  s.t.dev.Key("Space");
  s.t.dev.Then([&] { rows_hold_their_lines(5); });
  s.t.dev.Keys({"PgDn", "PgUp", "Ctrl+T", "Ctrl+U", "Up", "Down", "Down", "Space"});
  s.t.dev.Then([&] {
    rows_hold_their_lines(4);
    EXPECT_EQ(s.t.dev.bells(), 0);  // the bell in line 4 was drawn, never rung
  });
  s.t.dev.Key("Enter");
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  const auto& tags = s.t.p.scanner.list.ScanTags;
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 's'), 0);  // reset by the add
  // The catalogue keeps the names' bytes as they were read.
  ASSERT_EQ(s.t.p.catalog.EntryCount(), 1);
  EXPECT_EQ(s.t.p.catalog.At(1).Listing.str().substr(0, 12), "E\bF     .TXT");
}

TEST(ScanScreen, SpaceAndTagAllAndUntagAll) {
  ScanSession s;
  s.MapFiles(30);
  // A reference to the live tags, so each check sees them as they are at that moment of the
  // script. Line i has its tag at index i, and index 0 belongs to no line.
  const auto& tags = s.t.p.scanner.list.ScanTags;
  const auto tagged = [&] {
    int n = 0;
    for (int i = 1; i <= 30; ++i) n += tags[static_cast<std::size_t>(i)] == 's';
    return n;
  };
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Key(' ');
  s.t.dev.Then([&] {
    EXPECT_EQ(tags[1], 's');
    EXPECT_EQ(tagged(), 1);
    EXPECT_EQ(s.t.p.scanner.ScanCursor, 2);
    EXPECT_EQ(AttrAt(s.t.p, 19, 6), 12) << s.Dump();  // light red, plain form
    EXPECT_EQ(s.CursorRow(), 2);
  });
  s.t.dev.Key("Ctrl+T");
  s.t.dev.Then([&] {
    EXPECT_EQ(tagged(), 30);
    EXPECT_EQ(s.t.p.scanner.ScanCursor, 2);
    EXPECT_EQ(AttrAt(s.t.p, 19, 7), s.t.p.settings.Colors.FilesTagged) << s.Dump();
    // Row 7 is left out because the cursor is on it. Row 16 is the last of the 11 list rows, so
    // the redraw is checked down to the bottom of the page.
    for (int row : {6, 8, 16}) EXPECT_EQ(AttrAt(s.t.p, 19, row), 12) << row;
  });
  s.t.dev.Key("Ctrl+U");
  s.t.dev.Then([&] {
    EXPECT_EQ(tagged(), 0);
    EXPECT_EQ(AttrAt(s.t.p, 19, 7), s.t.p.settings.Colors.FilesHighlight) << s.Dump();
    for (int row : {6, 8, 16}) EXPECT_EQ(AttrAt(s.t.p, 19, row), 14) << row;
  });
  // Space on the last line tags it and leaves the cursor there, in the tagged colour.
  s.t.dev.Key("PgDn");
  s.t.dev.Key("PgDn");
  for (int i = 0; i < 10; ++i) s.t.dev.Key("Down");
  s.t.dev.Key(' ');
  s.t.dev.Then([&] {
    EXPECT_EQ(tags[30], 's');
    EXPECT_EQ(s.t.p.scanner.ScanCursor, 30);
    EXPECT_EQ(AttrAt(s.t.p, 19, 16), s.t.p.settings.Colors.FilesTagged) << s.Dump();
  });
  s.t.dev.Key("Esc");
  ChooseAddMethod(s.t.p);
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 0);
}

TEST(ScanScreen, OtherKeysBeepAndCtrlSShowsTheListColours) {
  ScanSession s;
  s.MapFiles(5);
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Type("a");     // letters are not upper-cased into commands
  s.t.dev.Key("Right");  // an extended key of no use here
  s.t.dev.Key("Enter");  // nothing tagged: nothing happens
  s.t.dev.Then([&] {
    // The two beeps are for the letter and for Right. Enter with nothing tagged is silent and
    // leaves the list open.
    EXPECT_EQ(s.t.dev.bells(), 2);
    EXPECT_TRUE(FindText(s.t.p, "VALID KEYS").has_value()) << s.Dump();
  });
  s.t.dev.Key("Ctrl+S");
  // Ctrl+S alone changes nothing on the screen yet; the colour samples appear with the next key.
  s.t.dev.Then([&] { EXPECT_FALSE(FindText(s.t.p, "NORMAL TEXT COLOR").has_value()); });
  s.t.dev.Type("x");
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 19, 6, 17), "NORMAL TEXT COLOR") << s.Dump();
    EXPECT_EQ(AttrAt(s.t.p, 19, 6), s.t.p.settings.Colors.FilesNormal);
    EXPECT_EQ(TextAt(s.t.p, 19, 7, 13), "HI-LITE COLOR");
    EXPECT_EQ(AttrAt(s.t.p, 19, 7), s.t.p.settings.Colors.FilesHighlight);
  });
  s.t.dev.Type("y");
  s.t.dev.Key("Esc");  // the second key after Ctrl+S: Escape still ends the display
  // The list is back, so the Escape above closed only the colour display. Leaving the list takes
  // the second Escape below.
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 19, 6, 3), "1  ") << s.Dump();
    EXPECT_EQ(s.CursorRow(), 1);
  });
  s.t.dev.Key("Esc");
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
}

TEST(ScanScreen, MouseZonesOfTheValidKeys) {
  ScanSession s({.mouse = true});
  s.MapFiles(30);
  s.t.dev.Type("d");
  s.t.dev.Click(40, 20);  // the prompt takes a click as Enter
  s.t.dev.Click(43, 20);  // down arrow
  s.t.dev.Click(43, 20);
  s.t.dev.Click(42, 20);  // up arrow
  s.t.dev.Then([&] {
    EXPECT_EQ(s.t.p.scanner.ScanCursor, 2) << s.Dump();
    EXPECT_EQ(s.t.dev.bells(), 0);
  });
  s.t.dev.Click(40, 20);  // between the arrows and PG: a beep
  s.t.dev.Click(62, 20);
  s.t.dev.Then([&] { EXPECT_EQ(s.t.dev.bells(), 2); });
  s.t.dev.Click(50, 20);  // PgDn
  s.t.dev.Then([&] { EXPECT_EQ(s.ShownIndices(), Lines(12, 22)) << s.Dump(); });
  s.t.dev.Click(46, 20);  // PgUp
  s.t.dev.Then([&] { EXPECT_EQ(s.ShownIndices(), Lines(1, 11)) << s.Dump(); });
  s.t.dev.Click(25, 20);  // Space
  s.t.dev.Then([&] { EXPECT_EQ(s.t.p.scanner.list.ScanTags[1], 's'); });
  s.t.dev.Click(30, 21);  // Ctrl+T
  s.t.dev.Then([&] { EXPECT_EQ(s.t.p.scanner.list.ScanTags[30], 's'); });
  s.t.dev.Click(50, 21);  // Ctrl+U
  s.t.dev.Then([&] { EXPECT_EQ(s.t.p.scanner.list.ScanTags[30], 'r'); });
  s.t.dev.Click(25, 20);  // tag the line under the cursor again
  s.t.dev.Click(30, 10);  // on the list itself: Enter, which adds
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 1);
  EXPECT_EQ(s.t.p.catalog.NextDiskNumber, 2);
  EXPECT_EQ(TextAt(s.t.p, 1, 25, 9), "FILES = 1");
}

// A click at a cell of the 25-line layout, moved down by the layout's S + E, and what it did.
struct ZoneCase {
  // The row is given as in the 25-line layout, and the test adds the shift, so one table covers
  // the three layouts.
  int rows;
  int col, row;
  const char* effect;
};

class MouseZone : public ::testing::TestWithParam<ZoneCase> {};

// From the second page (N list rows: line N + 1 on top, tagged, the cursor on N + 2), every
// effect leaves a different trace.
std::string ZoneEffect(const ScanSession& s) {
  const Program& p = s.t.p;
  const int n = s.ListRows();
  const auto tag = [&](int i) { return p.scanner.list.ScanTags[static_cast<std::size_t>(i)]; };
  // The order of these checks matters. Enter also ends the screen with the last Esc unread, so it
  // is told from Escape by its entry. Ctrl+T tags line n + 2 as well and must come before Space.
  // Space moves the cursor to n + 3, as Down does, so the tags are checked before the cursor.
  if (p.catalog.EntryCount() == 1) return "Enter";
  if (!s.t.dev.ScriptDone()) return "Escape";  // the screen ended before the last Esc
  if (s.t.dev.bells() > 0) return "Beep";
  if (tag(60) == 's') return "Ctrl+T";
  if (tag(n + 1) == 'r') return "Ctrl+U";
  if (tag(n + 2) == 's') return "Space";
  const int cursor = p.scanner.ScanCursor;
  if (cursor == n + 1) return "Up";
  if (cursor == n + 3) return "Down";
  if (cursor == 1) return "PgUp";
  if (cursor == 2 * n + 1) return "PgDn";
  return "nothing";
}

TEST_P(MouseZone, GivesItsKey) {
  const ZoneCase& c = GetParam();
  ScanSession s({.rows = c.rows, .mouse = true});
  if (c.rows != 25) {
    s.t.p.frame.AdapterType = DetectAdapter(s.t.p.m());
    SetScreenMode(s.t.p.ui, s.t.p.frame);
  }
  // The shift is known only after the screen mode is set. The keys box moves down by both amounts,
  // because it stands below a list that has grown; with 43 lines that is 5 + 6 = 11 rows.
  const int shift = s.t.p.ui.layout.BoxShift + s.t.p.ui.layout.ListExtraRows;
  s.MapFiles(60);
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Key("PgDn");
  s.t.dev.Key(' ');
  s.t.dev.Then([&] { ASSERT_EQ(s.t.p.scanner.ScanCursor, s.ListRows() + 2) << s.Dump(); });
  s.t.dev.Click(c.col, c.row + shift);
  s.t.dev.Key("Esc");
  s.t.LeaveScriptUnrun();  // a click that leaves the screen leaves the Esc unread: ZoneEffect
  ChooseAddMethod(s.t.p);
  EXPECT_EQ(ZoneEffect(s), c.effect) << "column " << c.col << ", row " << c.row + shift;
}

// The cases sit on both sides of the zones' edges. On row 20 the gaps between columns 22 and 62
// beep, while 21 and 63 count as Enter. On rows 21 and 22 the gaps are Enter too, as at column 39,
// and so are the frame rows 19 and 23.
INSTANTIATE_TEST_SUITE_P(
    Edges, MouseZone,
    ::testing::Values(
        ZoneCase{25, 21, 20, "Enter"}, ZoneCase{25, 22, 20, "Space"}, ZoneCase{25, 36, 20, "Space"},
        ZoneCase{25, 37, 20, "Beep"}, ZoneCase{25, 41, 20, "Beep"}, ZoneCase{25, 42, 20, "Up"},
        ZoneCase{25, 43, 20, "Down"}, ZoneCase{25, 44, 20, "Beep"}, ZoneCase{25, 45, 20, "PgUp"},
        ZoneCase{25, 47, 20, "PgUp"}, ZoneCase{25, 48, 20, "Beep"}, ZoneCase{25, 49, 20, "PgDn"},
        ZoneCase{25, 51, 20, "PgDn"}, ZoneCase{25, 52, 20, "Beep"}, ZoneCase{25, 62, 20, "Beep"},
        ZoneCase{25, 63, 20, "Enter"}, ZoneCase{25, 22, 21, "Ctrl+T"},
        ZoneCase{25, 38, 21, "Ctrl+T"}, ZoneCase{25, 39, 21, "Enter"},
        ZoneCase{25, 42, 21, "Ctrl+U"}, ZoneCase{25, 59, 21, "Ctrl+U"},
        ZoneCase{25, 60, 21, "Enter"}, ZoneCase{25, 36, 22, "Enter"}, ZoneCase{25, 41, 22, "Enter"},
        ZoneCase{25, 42, 22, "Escape"}, ZoneCase{25, 61, 22, "Escape"},
        ZoneCase{25, 62, 22, "Enter"}, ZoneCase{25, 30, 19, "Enter"}, ZoneCase{25, 30, 23, "Enter"},
        ZoneCase{43, 43, 20, "Down"}, ZoneCase{43, 50, 21, "Ctrl+U"}, ZoneCase{43, 40, 20, "Beep"},
        ZoneCase{50, 25, 20, "Space"}, ZoneCase{50, 30, 21, "Ctrl+T"},
        ZoneCase{50, 50, 22, "Escape"}, ZoneCase{50, 30, 23, "Enter"}),
    [](const auto& info) {
      // Test names must be unique and made of letters, digits and underscores, so rows, column and
      // row are joined without signs, as in Rows25At21x20.
      const ZoneCase& c = info.param;
      return "Rows" + std::to_string(c.rows) + "At" + std::to_string(c.col) + "x" +
             std::to_string(c.row);
    });

TEST(ScanScreen, MouseEscapeZoneAndRightClickLeave) {
  for (bool right_click : {false, true}) {
    ScanSession s({.mouse = true});
    s.MapFiles(5);
    s.t.dev.Type("d");
    s.t.dev.Key("Enter");
    // A line is tagged before leaving, so the empty catalogue at the end shows that both ways out
    // discard the tags. With nothing tagged, Enter would add nothing either.
    s.t.dev.Key(' ');
    if (right_click) {
      s.t.dev.RightClick(5, 3);
    } else {
      s.t.dev.Click(50, 22);
    }
    ChooseAddMethod(s.t.p);
    EXPECT_TRUE(s.t.dev.ScriptDone()) << right_click;
    EXPECT_EQ(s.t.p.catalog.EntryCount(), 0) << right_click;
    EXPECT_LT(s.t.m.mouse.show_counter, 0) << "pointer hidden at the end";
  }
}

TEST(ScanScreen, TallLayoutMovesTheBoxesAndZones) {
  ScanSession s({.rows = 43, .mouse = true});
  s.t.p.frame.AdapterType = DetectAdapter(s.t.p.m());
  SetScreenMode(s.t.p.ui, s.t.p.frame);
  ASSERT_EQ(s.t.p.ui.layout.ListExtraRows, 6);
  s.MapFiles(30);
  s.t.dev.Type("d");
  // The pair is column and row. The prompt line stands in row 21 of the 25-line layout and moves
  // down 5 rows here. The valid keys move 11, because the 6 extra list rows stand above them.
  s.t.dev.Then([&] { EXPECT_TRUE(FindText(s.t.p, "PRESS ENTER") == std::make_pair(29, 26)); });
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    EXPECT_EQ(s.ShownIndices(), Lines(1, 17, 17)) << s.Dump();
    EXPECT_EQ(TextAt(s.t.p, 19, 31, 8), "   SPACE");
  });
  s.t.dev.Click(50, 31);  // PgDn: 1 + 31 < 30 fails, so the last page
  // The last page of 17 rows starts at 30 - 17 + 1 = 14. The click after this is in row 33, row 22
  // moved down by 11, which is the Escape zone.
  s.t.dev.Then([&] { EXPECT_EQ(s.ShownIndices(), Lines(14, 30, 17)) << s.Dump(); });
  s.t.dev.Click(50, 33);
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_EQ(TextAt(s.t.p, 1, 43, 9), "FILES = 0");
}

struct ChoiceCase {
  const char* name;
  int row;
  const char* opens;  // a text of the screen the choice opens, left with Esc
};

class ChoiceByMouse : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceByMouse, TheReleaseRowDecides) {
  ScanSession s({.mouse = true});
  s.MapFiles(3);
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 2, 5, 8), "Disk████") << s.Dump();
    EXPECT_EQ(TextAt(s.t.p, 2, 6, 8), "Manual██");
    // The first letter, the key for the choice, is yellow and the rest of the word is white. The
    // blocks after it are blue on black, which fills the box with its own colour.
    EXPECT_EQ(AttrAt(s.t.p, 2, 5) & 0x0F, 14);
    EXPECT_EQ(AttrAt(s.t.p, 3, 5) & 0x0F, 15);
    EXPECT_EQ(AttrAt(s.t.p, 9, 6), 1);
  });
  s.t.dev.Click(5, GetParam().row);
  // A click outside both rows closes the choice by itself, so no Esc is queued for it. An Esc left
  // unread would make ScriptDone false.
  if (GetParam().opens != nullptr) {
    s.t.dev.Then([&] { EXPECT_TRUE(FindText(s.t.p, GetParam().opens).has_value()) << s.Dump(); });
    s.t.dev.Key("Esc");
  }
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_FALSE(FindText(s.t.p, "Disk").has_value());
}

INSTANTIATE_TEST_SUITE_P(Rows, ChoiceByMouse,
                         ::testing::Values(ChoiceCase{"Disk", 5, "PRESS ENTER"},
                                           ChoiceCase{"Manual", 6, "NEW ENTRY"},
                                           ChoiceCase{"Elsewhere", 12, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddChoice, KeysChooseAndOthersAreIgnoredSilently) {
  ScanSession s;
  s.MapFiles(3);
  s.t.dev.Type("q");
  // An extended key arrives as a zero byte and then its scan code: 4Dh for Right, which is the
  // letter M, and 44h for F10, which is D. If the second byte were taken for a letter, these keys
  // would open a screen.
  s.t.dev.Key("Right");  // its scan code must not pass for "M"
  s.t.dev.Key("F10");    // nor this one's for "D"
  s.t.dev.Then([&] { EXPECT_TRUE(FindText(s.t.p, "Disk").has_value()) << s.Dump(); });
  s.t.dev.Key("Esc");
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  // Keys without a use are ignored here without a sound, unlike in the insert prompt and the file
  // list, which beep.
  EXPECT_EQ(s.t.dev.bells(), 0);
  EXPECT_FALSE(FindText(s.t.p, "Disk").has_value());
}

}  // namespace
}  // namespace katalox::testing
