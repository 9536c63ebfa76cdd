// Disk labels: the disk number prompt, the preview with its moves and removals, the action
// box, and the bytes of labels and test patterns.

#include "printing/disk_label.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "catalog/text_padding.h"
#include "platform/text_layer.h"
#include "printing/print_session.h"

namespace katalox::testing {
namespace {

const std::string kOn = std::string("\x1bS") + '\0' +
                        "\x1b"
                        "1";  // subscript, 7/72 inch
const std::string kOff =
    "\x1b"
    "0\x1bT";  // 1/8 inch, subscript off

std::string Name(std::string_view name, std::string_view ext = "TXT") {
  std::string n(name);
  n.resize(8, ' ');
  std::string x(ext);
  x.resize(3, ' ');
  return n + "." + x;
}

std::string Label(const std::vector<std::string>& lines, int gap = 5) {
  std::string out = kOn;
  for (const std::string& l : lines) out += l + "\r\n";
  out += kOff;
  for (int i = 0; i < gap; ++i) out += "\r\n";
  return out;
}

std::string TestPattern() {
  std::string out = kOn;
  for (int n = 1; n <= 18; ++n) out += "| line " + std::to_string(n) + " of test          \r\n";
  return out + kOff;
}

// Disk 7 with files F01.TXT .. Fnn.TXT, and a few files of other disks around it.
void AddDisk7(PrintSession& s, int files) {
  s.Add(3, "OTHER");
  for (int i = files; i >= 1; --i) {
    s.Add(7, (i < 10 ? "F0" : "F") + std::to_string(i));
  }
  s.Add(9, "LATER");
}

std::string F(int i) {
  return Name((i < 10 ? "F0" : "F") + std::to_string(i));
}

// The 25-line layout: preview rows from screen row 5, names at columns 16 and 30.
std::string PreviewRow(const PrintSession& s, int row) {
  return TextAt(s.t.p, 15, 4 + row, 29);
}
std::string Status(const PrintSession& s) {
  return TextAt(s.t.p, 17, 4, 25);
}

TEST(DiskLabel, FiveFilesGiveThreeRowsAndThreeLines) {
  PrintSession s;
  AddDisk7(s, 5);
  s.Keys({"L", "7", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_EQ(PreviewRow(s, 1), " " + F(1) + "  " + F(2) + "  ");
    EXPECT_EQ(PreviewRow(s, 2), " " + F(3) + "  " + F(4) + "  ");
    EXPECT_EQ(PreviewRow(s, 3), " " + F(5) + std::string(16, ' '));
    EXPECT_EQ(PreviewRow(s, 4), std::string(29, ' '));
    EXPECT_EQ(Status(s), "FILES:5  1  ═" + F(1));
    EXPECT_EQ(AttrAt(s.t.p, 17, 4), 30);
    EXPECT_EQ(TextAt(s.t.p, 49, 15, 3), "┌──") << "the key help box";
    EXPECT_EQ(TextAt(s.t.p, 50, 18, 20), "ENTER to Print Label");
    EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 4);
    EXPECT_TRUE(s.t.m.video.cursor_visible);
  });
  s.Keys({"Enter"});
  s.t.dev.Then([&] { EXPECT_EQ(TextAt(s.t.p, 50, 17, 20), "    PRESS P TO PRINT"); });
  s.RunMenu({"P", "Esc"});
  EXPECT_EQ(s.lpt.bytes(), Label({F(1) + "  " + F(2), F(3) + "  " + F(4), F(5) + "  "}));
  EXPECT_EQ(s.lpt.jobs().size(), 1u);
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 1);
  EXPECT_FALSE(s.t.m.video.cursor_visible);
}

TEST(DiskLabel, NamesInListingOrderAndTheCatalogueSortedByDisk) {
  PrintSession s;
  s.Add(2, "B");
  s.Add(1, "X");
  s.Add(2, "A");
  s.Add(2, "AB");
  s.RunMenu({"L", "2", "Enter", "Enter", "P", "Esc"});
  EXPECT_EQ(s.lpt.bytes(), Label({Name("A") + "  " + Name("AB"), Name("B") + "  "}));
  EXPECT_EQ(s.t.p.catalog.At(1).DiskNumber, 1);
  EXPECT_TRUE(s.t.p.catalog.SortedByDisk);
}

TEST(DiskLabel, FortyFilesScrollAreTooManyAndFitAfterFourRemovals) {
  PrintSession s;
  AddDisk7(s, 40);
  s.Keys({"L", "7", "Enter"});
  s.t.dev.Then([&] { EXPECT_EQ(TextAt(s.t.p, 17, 23, 11), " MORE.... ."); });
  for (int i = 0; i < 17; ++i) s.Keys({"Down"});
  s.t.dev.Then([&] {
    EXPECT_EQ(PreviewRow(s, 18), " " + F(35) + "  " + F(36) + "  ");
    EXPECT_EQ(TextAt(s.t.p, 28, 23, 4), "════");
  });
  s.Keys({"Down"});  // on row 18: the names scroll up
  s.t.dev.Then([&] {
    EXPECT_EQ(PreviewRow(s, 1), " " + F(3) + "  " + F(4) + "  ");
    EXPECT_EQ(PreviewRow(s, 18), " " + F(37) + "  " + F(38) + "  ");
    EXPECT_EQ(Status(s), "FILES:40 37 ═" + F(37));
  });
  s.Keys({"Down"});
  s.t.dev.Then([&] {
    EXPECT_EQ(PreviewRow(s, 18), " " + F(39) + "  " + F(40) + "  ");
    EXPECT_EQ(TextAt(s.t.p, 28, 23, 4), "END!");
  });
  s.Keys({"Up"});
  s.t.dev.Then([&] { EXPECT_EQ(TextAt(s.t.p, 28, 23, 4), "    "); });
  s.Keys({"Enter", "P"});
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 50, 16, 24), "TWO MANY FILES SELECTED.");
    EXPECT_EQ(TextAt(s.t.p, 50, 17, 22), "  MAX is 36 per LABEL.");
    EXPECT_EQ(TextAt(s.t.p, 50, 18, 26), "PRESS ANY KEY TO CONTINUE.");
  });
  s.Keys({"x"});  // the message and the action box close
  // The cursor is still on F37's row: D takes F37 and redraws from the top, where three
  // more D take F01, F02 and F03.
  s.Keys({"D", "D", "D", "D"});
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 17, 23, 11), "           ") << "the whole marker cleared";
    EXPECT_EQ(PreviewRow(s, 1), " " + F(4) + "  " + F(5) + "  ");
    EXPECT_EQ(Status(s), "FILES:36 1  ═" + F(4));
  });
  s.RunMenu({"Enter", "P", "Esc"});
  std::vector<int> kept;
  for (int i = 4; i <= 40; ++i) {
    if (i != 37) kept.push_back(i);
  }
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kept.size(); i += 2)
    lines.push_back(F(kept[i]) + "  " + F(kept[i + 1]));
  EXPECT_EQ(lines.size(), 18u);
  EXPECT_EQ(s.lpt.bytes(), Label(lines));
}

TEST(DiskLabel, RemovalTakesTheRightFileAfterRightElseTheLeft) {
  for (bool right : {false, true}) {
    PrintSession s;
    AddDisk7(s, 4);
    s.Keys({"L", "7", "Enter", "Down"});
    if (right) {
      s.Keys({"Right"});
      s.t.dev.Then([&] { EXPECT_EQ(Status(s), "FILES:4  4  ═" + F(4)); });
    }
    s.RunMenu({"D", "Enter", "P", "Esc"});
    EXPECT_EQ(s.lpt.bytes(), Label({F(1) + "  " + F(2), (right ? F(3) : F(4)) + "  "})) << right;
  }
}

// Printing starts the preview again from its first row: the cursor goes there too, so that
// the row it stands on is the row that D and the moves act on.
TEST(DiskLabel, AfterPrintingTheCursorIsOnTheFirstRowAgain) {
  PrintSession s;
  AddDisk7(s, 5);
  s.Keys({"L", "7", "Enter", "Down", "Down", "Enter", "P"});
  s.t.dev.Then([&] {
    EXPECT_EQ(Status(s), "FILES:5  1  ═" + F(1));
    EXPECT_EQ(platform::WhereY(s.t.m), 1);
    EXPECT_EQ(platform::WhereX(s.t.m), 2);
    EXPECT_EQ(TextAt(s.t.p, 49, 15, 3), "┌──") << "the key help box again";
  });
  s.Keys({"Down", "Down"});
  s.t.dev.Then([&] {
    EXPECT_EQ(Status(s), "FILES:5  5  ═" + F(5));
    EXPECT_EQ(platform::WhereY(s.t.m), 3) << "the row of F05";
  });
  s.RunMenu({"Esc"});
}

TEST(DiskLabel, TheGapAfterTheLabel) {
  for (int gap : {5, 0}) {
    PrintSession s;
    s.t.p.settings.LabelGap = static_cast<std::uint8_t>(gap);
    AddDisk7(s, 1);
    s.RunMenu({"L", "7", "Enter", "Enter", "P", "Esc"});
    EXPECT_EQ(s.lpt.bytes(), Label({F(1) + "  "}, gap)) << gap;
  }
}

TEST(DiskLabel, TheTestPatternAsOftenAsWantedBeforeTheLabel) {
  PrintSession s;
  AddDisk7(s, 2);
  s.RunMenu({"L", "7", "Enter", "Enter", "T", "t", "P", "Esc"});
  EXPECT_EQ(s.lpt.bytes(), TestPattern() + TestPattern() + Label({F(1) + "  " + F(2)}));
  EXPECT_EQ(s.lpt.jobs().size(), 3u) << "each pattern and each label is a job of its own";
}

TEST(DiskLabel, RemovingTheOnlyFileLeavesAnEmptyLabel) {
  PrintSession s;
  AddDisk7(s, 1);
  s.Keys({"L", "7", "Enter", "D"});
  s.t.dev.Then([&] {
    EXPECT_EQ(PreviewRow(s, 1), std::string(29, ' '));
    EXPECT_EQ(Status(s), "FILES:0  0  ═            ");
  });
  s.RunMenu({"D", "Down", "Right", "Enter", "P", "Esc"});
  EXPECT_EQ(s.lpt.bytes(), Label({}));
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 3) << "the catalogue keeps its entries";
}

// Names are data: a line feed, carriage return, bell or backspace in one stays on its row as
// its glyph, so the cursor row the preview moves by stays the row of the names it shows; on
// the label it prints as the stand-in.
TEST(DiskLabel, ControlBytesInNamesKeepTheirRowsAndPrintAsTheStandIn) {
  PrintSession s;
  const std::vector<std::string> names = {"A\nB", "C\rD", "E\aF", "G\bH"};
  for (const std::string& n : names) s.Add(7, n);
  s.Keys({"L", "7", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_EQ(PreviewRow(s, 1), " A◙B     .TXT  C♪D     .TXT  ") << ScreenDump(s.t.p);
    EXPECT_EQ(PreviewRow(s, 2), " E•F     .TXT  G◘H     .TXT  ");
    EXPECT_EQ(PreviewRow(s, 3), std::string(29, ' '));
  });
  s.Keys({"Down"});
  s.t.dev.Then([&] { EXPECT_EQ(Status(s), "FILES:4  3  ═E•F     .TXT"); });
  s.RunMenu({"D", "Enter", "P", "Esc"});
  EXPECT_EQ(s.lpt.bytes(), Label({Name("A?B") + "  " + Name("C?D"), Name("G?H") + "  "}));
}

TEST(DiskLabel, ThePromptTakesDigitsOnly) {
  PrintSession s;
  AddDisk7(s, 1);
  s.Keys({"L", "a", "Up", "Enter", "123456789012"});  // Enter on nothing asks again
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 15, 5, 29), "Enter Disk # to PRINT :  1234");
    EXPECT_EQ(TextAt(s.t.p, 15, 6, 7), "5678901");
    EXPECT_EQ(s.t.dev.bells(), 3) << "a letter, an extended key and the twelfth digit";
  });
  s.RunMenu({"Enter"});  // 12345678901 is no disk: after the sort the label printing ends
  EXPECT_EQ(s.t.dev.bells(), 6);
  EXPECT_EQ(s.lpt.writes(), 0);
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 1);
}

TEST(DiskLabel, EscapeAtThePromptEndsBeforeAnything) {
  PrintSession s;
  s.Add(5, "B");
  s.Add(2, "A");
  const std::uint8_t attr = platform::TextAttr(s.t.m);
  s.RunMenu({"L", "1", "Esc"});
  EXPECT_EQ(s.t.p.catalog.At(1).DiskNumber, 5) << "not sorted";
  EXPECT_FALSE(s.t.p.catalog.SortedByDisk);
  EXPECT_EQ(platform::TextAttr(s.t.m), attr);
}

TEST(DiskLabel, ANumberNoDiskCanCarryFindsNothing) {
  PrintSession s;
  s.Add(-32768 + 2, "WRAP");  // 32770 wrapped to 16 bits
  s.Add(32767, "TOP");
  s.RunMenu({"L", "32770", "Enter"});
  s.RunMenu({"L", "32767", "Enter", "Enter", "P", "Esc"});
  EXPECT_EQ(s.lpt.bytes(), Label({Name("TOP") + "  "}));
}

TEST(DiskLabel, APrinterErrorIsShown) {
  PrintSession s;
  AddDisk7(s, 2);
  s.lpt.FailFromWrite(3);
  s.Keys({"L", "7", "Enter", "Enter", "T"});
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 50, 16, 16), "PRINTER ERROR!!!");
    EXPECT_EQ(TextAt(s.t.p, 50, 18, 26), "PRESS ANY KEY TO CONTINUE.");
  });
  s.RunMenu({"x", "Esc"});
  EXPECT_EQ(s.lpt.writes(), 3);
}

// A PDF printer whose module cannot be had says so in the advice's place, which the tall
// layout's box, a line shorter, has room for too.
TEST(DiskLabel, APdfModuleThatCannotBeHadIsNamedInTheMessage) {
  struct Case {
    int rows;
    int error;
    const char* cause;
    int col, row;  // of the box's first line
  };
  const Case cases[] = {
      {25, ELIBACC, "PDF MODULE NOT INSTALLED", 50, 16},
      {25, ELIBBAD, "PDF MODULE CANNOT BE LOADED", 50, 16},
      {50, ELIBACC, "PDF MODULE NOT INSTALLED", 16, 39},
  };
  for (const Case& c : cases) {
    PrintSession s({.rows = c.rows});
    AddDisk7(s, 2);
    s.lpt.FailBegin(c.error);
    s.Keys({"L", "7", "Enter", "Enter", "T"});
    s.t.dev.Then([&] {
      EXPECT_EQ(TextAt(s.t.p, c.col, c.row, 16), "PRINTER ERROR!!!") << ScreenDump(s.t.p);
      EXPECT_EQ(TextAt(s.t.p, c.col, c.row + 1, 28), PadRight(c.cause, 28)) << c.rows;
      EXPECT_EQ(TextAt(s.t.p, c.col, c.row + 2, 26), "PRESS ANY KEY TO CONTINUE.") << c.rows;
    });
    s.RunMenu({"x", "Esc"});
    EXPECT_EQ(s.lpt.bytes(), "");
  }
}

TEST(DiskLabel, TheTallLayoutDrawsADisketteAndClosesFourBoxes) {
  PrintSession s({.rows = 50});
  ASSERT_EQ(s.t.p.ui.layout.ScreenRows, 50);
  AddDisk7(s, 3);
  s.Keys({"L"});
  s.t.dev.Then([&] {
    const Program& p = s.t.p;
    // The picture box from column 10, row 7; its inside from column 11, row 8.
    EXPECT_EQ(AttrAt(p, 11, 9), 17);
    EXPECT_EQ(AttrAt(p, 20, 9), 51);  // the shutter
    EXPECT_EQ(AttrAt(p, 41, 9), 17);
    EXPECT_EQ(AttrAt(p, 31, 10), 17);  // the shutter's window, six rows tall on 50 lines
    EXPECT_EQ(AttrAt(p, 37, 15), 51);
    EXPECT_EQ(AttrAt(p, 37, 16), 51);  // the lower shutter row
    EXPECT_EQ(AttrAt(p, 12, 34), 0);   // the holes in the bottom rows
    EXPECT_EQ(AttrAt(p, 46, 35), 119);
    EXPECT_EQ(AttrAt(p, 48, 35), 17);
    EXPECT_EQ(TextAt(p, 11, 17, 25), "Enter Disk # to PRINT :  ");
    EXPECT_EQ(AttrAt(p, 11, 17), 27);
    EXPECT_EQ(TextAt(p, 10, 7, 2), "╔═");
  });
  s.Keys({"7", "Enter"});
  s.t.dev.Then([&] {
    const Program& p = s.t.p;
    EXPECT_EQ(TextAt(p, 17, 18, 26), F(1) + "  " + F(2));
    EXPECT_EQ(TextAt(p, 17, 38, 6), "FILES:") << "on the key help box's frame";
    EXPECT_EQ(TextAt(p, 16, 39, 27), " E to Edit   |  D to DELETE");
    EXPECT_EQ(p.ui.boxes.BoxDepth, 6);
  });
  s.RunMenu({"Esc"});
  EXPECT_EQ(s.t.p.ui.boxes.BoxDepth, 1);
  EXPECT_EQ(TextAt(s.t.p, 10, 7, 3), "░░░");
}

}  // namespace
}  // namespace katalox::testing
