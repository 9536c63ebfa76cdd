// The column reports, byte by byte through the headless printer.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

#include "printing/column_reports.h"
#include "printing/print_session.h"

namespace katalox::testing {
namespace {

// The expected line of a numbered entry: its cell, two spaces and the comment "C" with its number,
// so entry 7 ends in "C7".
std::string OneColumnLine(int i) {
  return Cell(i) + "  C" + std::to_string(i);
}

// Both ends are included; a start beyond the end gives no lines.
std::vector<std::string> OneColumnLines(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back(OneColumnLine(i));
  return lines;
}

TEST(OneColumnReport, PagesOfFiftyWithPageNumbersOfAll) {
  struct Case {
    int entries;
    std::vector<std::pair<int, int>> pages;  // first and last entry of each page
  };
  // The counts sit around the page size of 50. With 100 entries the second page is exactly full
  // and no empty third one may follow, while 101 and 51 leave a single entry on the last page. The
  // total in each title has to be known before the first page is printed.
  const Case cases[] = {
      {100, {{1, 50}, {51, 100}}},
      {101, {{1, 50}, {51, 100}, {101, 101}}},
      {51, {{1, 50}, {51, 51}}},
      {3, {{1, 3}}},
  };
  for (const Case& c : cases) {
    PrintSession s;
    s.AddNumbered(c.entries);
    s.RunMenu({"1", "Enter", "MY DISKS", "Enter"});
    // The set-up code opens the report and closes it again after the last page, once per report
    // and not once per page.
    std::string expected = kNormal;
    const int pages = static_cast<int>(c.pages.size());
    for (int p = 1; p <= pages; ++p) {
      expected +=
          Page(" DISK DATA REPORT PAGE " + std::to_string(p) + " of " + std::to_string(pages),
               "MY DISKS", kOneColumnHeadings,
               OneColumnLines(c.pages[p - 1].first, c.pages[p - 1].second));
    }
    expected += kNormal;
    EXPECT_EQ(s.lpt.bytes(), expected) << c.entries;
    EXPECT_EQ(s.lpt.jobs().size(), 1u) << "one report is one job";
  }
}

// Spelled out without the Page helper, so the layout is also pinned independently of it. Disk
// numbers are padded to four digits but not cut: 3 prints as 0003, while 12345 pushes its line one
// column to the right. An empty extension still prints its dot, and an empty header still takes
// its line.
TEST(OneColumnReport, ALiteralPage) {
  PrintSession s;
  s.Add(3, "LONGNAME", "EXT", "the comment");
  s.Add(12345, "A", "", "");
  s.RunMenu({"1", "Enter", "Enter"});  // an empty page header
  EXPECT_EQ(s.lpt.bytes(),
            "\x1b@"
            " DISK DATA REPORT PAGE 1 of 1\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "DISK FILENAME.EXT    SIZE      DATE  COMMENTS   \r\n"
            "\r\n"
            "0003 LONGNAME.EXT    1024  01/05/92  the comment\r\n"
            "12345 A       .       1024  01/05/92  \r\n"
            "\f"
            "\x1b@");
}

TEST(TwoColumnReport, EntriesRunDownTheFirstColumnThenTheSecond) {
  const std::string headings =
      "DISK FILENAME.EXT    SIZE    DATE    DISK FILENAME.EXT    SIZE    DATE";
  // 100 entries fill both columns of one page exactly; 120 spill over onto a second.
  for (int entries : {100, 120}) {
    PrintSession s;
    s.AddNumbered(entries);
    s.RunMenu({"2", "Enter", "H", "Enter"});
    std::vector<std::string> first;
    // Row r pairs entry r with entry r + 50, so the first row shows 1 and 51 and the last 50 and
    // 100.
    for (int r = 1; r <= 50; ++r) first.push_back(Cell(r) + "  " + Cell(r + 50));
    std::string expected =
        kNormal + Page(" DISK DATA REPORT PAGE 1 of " + std::string(entries == 100 ? "1" : "2"),
                       "H", headings, first);
    if (entries == 120) {
      std::vector<std::string> second;
      // Entries 101 to 120 fit in the first column, so these lines end after one cell, without
      // padding for the empty second column.
      for (int e = 101; e <= 120; ++e) second.push_back(Cell(e));
      expected += Page(" DISK DATA REPORT PAGE 2 of 2", "H", headings, second);
    }
    EXPECT_EQ(s.lpt.bytes(), expected + kNormal) << entries;
  }
}

TEST(ThreeAndSevenColumnReports, CellsHeadingsAndCondensedPrint) {
  PrintSession s;
  // Three columns of 50 hold 150 entries, so the 151st forces a second page.
  s.AddNumbered(151);
  s.RunMenu({"3", "Enter", "H", "Enter"});
  const std::string& three = s.lpt.jobs().at(0);
  // The first line shows entries 1, 51 and 101. Their cells stop after the size, 20 characters of
  // listing as in "LONGNAME.EXT    1024".
  EXPECT_NE(three.find("DISK FILENAME.EXT    SIZE  DISK FILENAME.EXT    SIZE  DISK "
                       "FILENAME.EXT    SIZE\r\n\r\n" +
                       Cell(1, 20) + "  " + Cell(51, 20) + "  " + Cell(101, 20) + "\r\n"),
            std::string::npos)
      << three;
  EXPECT_NE(three.find("PAGE 2 of 2\r\n"), std::string::npos);

  PrintSession seven;
  seven.AddNumbered(8);
  seven.RunMenu({"7", "Enter", "H", "Enter"});
  std::vector<std::string> lines;
  // Eight entries run down the first column and give eight lines, although the headings name all
  // seven columns. The cells stop after the extension, at 12 characters of listing.
  for (int i = 1; i <= 8; ++i) lines.push_back(Cell(i, 12));
  EXPECT_EQ(seven.lpt.bytes(),
            kNormal + kCondensed +
                Page(" DISK DATA REPORT PAGE 1 of 1", "H",
                     "DISK FILENAME.EXT  DISK FILENAME.EXT  DISK FILENAME.EXT  DISK FILENAME.EXT  "
                     "DISK FILENAME.EXT  DISK FILENAME.EXT  DISK FILENAME.EXT",
                     lines) +
                kNormal);
}

// The 50th tagged line fills page 1 while entries 51 to 60 are still ahead. A second page
// therefore follows with headings but no lines. The titles of this report carry no total.
TEST(TaggedReport, PrintsTheTaggedEntriesAndClearsTheirTags) {
  PrintSession s;
  s.AddNumbered(60);
  for (int i = 1; i <= 50; ++i) s.Tag(i);  // the 50th tagged entry is not the last entry
  s.RunMenu({"E", "Enter", "T", "Enter"});
  EXPECT_EQ(s.lpt.bytes(),
            kNormal +
                Page(" DISK DATA REPORT PAGE 1", "T", kOneColumnHeadings, OneColumnLines(1, 50)) +
                Page(" DISK DATA REPORT PAGE 2", "T", kOneColumnHeadings, {}) + kNormal);
  // The count is kept beside the tags themselves, so both are checked.
  EXPECT_EQ(s.t.p.catalog.TaggedCount, 0);
  for (int i = 1; i <= 60; ++i) EXPECT_FALSE(s.t.p.catalog.At(i).Tagged()) << i;
}

TEST(TaggedReport, TheSecondRunFindsNothingTagged) {
  PrintSession s;
  s.AddNumbered(5);
  s.Tag(2);
  s.Tag(4);
  s.Keys({"Ctrl+U"});  // the control key selects as "E" does
  // The check stands between the scripted keys: it sees the panel after Ctrl+U has opened it and
  // before Enter confirms.
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 3, 15, 40), "     THERE ARE 2 FILES SELECTED TO PRINT");
    EXPECT_EQ(TextAt(s.t.p, 3, 16, 71), std::string(kTaggedReport.Sample));
  });
  // The closing "e" selects the tagged report a second time, in lower case, once the first run has
  // cleared both tags.
  s.Keys({"Enter", "H", "Enter", "e"});
  // The second time the panel only says that nothing is tagged; Enter prints nothing.
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 3, 15, 64), std::string(kNoTaggedSample)) << ScreenDump(s.t.p);
    EXPECT_EQ(TextAt(s.t.p, 3, 20, 64), std::string(kNoTaggedSample));
  });
  s.RunMenu({"Enter"});
  EXPECT_EQ(s.lpt.bytes(), kNormal +
                               Page(" DISK DATA REPORT PAGE 1", "H", kOneColumnHeadings,
                                    {OneColumnLine(2), OneColumnLine(4)}) +
                               kNormal);
  // Still one job: the second run must not even begin an empty one.
  EXPECT_EQ(s.lpt.jobs().size(), 1u);
}

TEST(TaggedReport, EscapeStopsBeforeTheNextLineAndEjectsThePage) {
  PrintSession s;
  s.AddNumbered(6);
  for (int i : {1, 3, 4, 6}) s.Tag(i);
  // Write 8 is the first entry line; Escape is pressed while it prints.
  s.lpt.OnWrite(8, [&] { s.t.m.keys.push_back(27); });
  s.lpt.OnWrite(9, [&] {
    EXPECT_EQ(TextAt(s.t.p, 3, 15, 46), "ESCAPE TO ABORT OR ANY OTHER KEY TO CONTINUE !");
  });
  s.RunMenu({"E", "Enter", "H", "Enter"});
  // Only entry 1 is printed. The feed still ejects the started page, but no closing set-up code
  // follows it as in a finished report.
  EXPECT_EQ(s.lpt.bytes(), kNormal +
                               Lines({" DISK DATA REPORT PAGE 1", "", "H", "", kOneColumnHeadings,
                                      "", OneColumnLine(1)}) +
                               kFf);
  // Entry 3 was composed but never sent: it stays tagged with those after it.
  const Catalog& c = s.t.p.catalog;
  EXPECT_FALSE(c.At(1).Tagged());
  EXPECT_TRUE(c.At(3).Tagged());
  EXPECT_TRUE(c.At(4).Tagged());
  EXPECT_TRUE(c.At(6).Tagged());
  // Four were tagged and one was printed, which leaves three.
  EXPECT_EQ(c.TaggedCount, 3);
}

TEST(ColumnReports, AnotherKeyDoesNotStopOrPauseThePrinter) {
  // An undisturbed run of the same report supplies the expected bytes, so keys pressed while
  // printing may neither add, drop nor reorder anything.
  PrintSession quiet;
  quiet.AddNumbered(70);
  quiet.RunMenu({"1", "Enter", "H", "Enter"});

  PrintSession s;
  s.AddNumbered(70);
  s.lpt.OnWrite(20, [&] { s.t.m.keys.push_back('A'); });
  s.lpt.OnWrite(70, [&] { s.t.m.keys.push_back(' '); });
  // Write 30 comes after the key pressed at write 20, so the prompt must still be standing once a
  // key has been ignored.
  s.lpt.OnWrite(30, [&] {
    EXPECT_EQ(TextAt(s.t.p, 3, 15, 46), "ESCAPE TO ABORT OR ANY OTHER KEY TO CONTINUE !");
  });
  s.RunMenu({"1", "Enter", "H", "Enter"});
  EXPECT_EQ(s.lpt.bytes(), quiet.lpt.bytes());
}

TEST(SevenColumnReport, EscapeBringsNormalPrintBackBeforeTheFeed) {
  PrintSession s;
  s.AddNumbered(10);
  // One write later than in the one-column report, because the condensed code is a write of its
  // own after the set-up code.
  s.lpt.OnWrite(9, [&] { s.t.m.keys.push_back(27); });  // after the first entry line
  s.RunMenu({"7", "Enter", "H", "Enter"});
  const std::string& out = s.lpt.bytes();
  ASSERT_GE(out.size(), 5u);
  // The 7 is the line end (2 bytes), the set-up code (2) and the final line end with form feed
  // (3). Normal print has to come before the feed so that the printer is not left in condensed
  // mode.
  EXPECT_EQ(out.substr(out.size() - Cell(1, 12).size() - 7),
            Cell(1, 12) + "\r\n" + kNormal + "\r\n\f");
}

TEST(ColumnReports, APrinterThatFailsAtOnceAsksNoHeaderAndPrintsNothing) {
  PrintSession s;
  s.AddNumbered(3);
  // The very first write, the set-up code, already fails. The script therefore holds no header,
  // only the key that answers the message.
  s.lpt.FailFromWrite(1);
  s.Keys({"1", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 3, 15, 46), "PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!");
    EXPECT_EQ(TextAt(s.t.p, 3, 16, 31), "PRESS ANY KEY TO RETURN TO MENU");
    EXPECT_EQ(AttrAt(s.t.p, 3, 15), 0x74);
  });
  s.RunMenu({"Space"});
  EXPECT_EQ(s.lpt.bytes(), "");
  // The failed attempt counts as a write although none of its bytes arrive.
  EXPECT_EQ(s.lpt.writes(), 1);
}

TEST(ColumnReports, APdfModuleThatCannotBeHadIsNamedUnderTheMessage) {
  const std::pair<int, std::string> cases[] = {{ELIBACC, "PDF MODULE NOT INSTALLED"},
                                               {ELIBBAD, "PDF MODULE CANNOT BE LOADED"}};
  for (const auto& [error, cause] : cases) {
    PrintSession s;
    s.AddNumbered(3);
    // Here the job cannot even begin. The error number chooses the cause shown on row 16, which
    // moves the key prompt down to row 17.
    s.lpt.FailBegin(error);
    s.Keys({"1", "Enter"});
    s.t.dev.Then([&] {
      EXPECT_EQ(TextAt(s.t.p, 3, 15, 46), "PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!");
      // One cell more than the cause is read, to show that no other text continues behind it.
      EXPECT_EQ(TextAt(s.t.p, 3, 16, static_cast<int>(cause.size()) + 1), cause + " ");
      EXPECT_EQ(TextAt(s.t.p, 3, 17, 31), "PRESS ANY KEY TO RETURN TO MENU");
    });
    s.RunMenu({"Space"});
    EXPECT_EQ(s.lpt.bytes(), "");
  }
}

TEST(ColumnReports, APrinterThatFailsLaterEndsTheReportWithTheSameMessage) {
  PrintSession s;
  s.AddNumbered(8);
  for (int i = 1; i <= 8; ++i) s.Tag(i);
  // Entry lines start at write 8, so write 11 belongs to entry 4.
  s.lpt.FailFromWrite(11);  // the fourth entry line
  s.Keys({"E", "Enter", "H", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 3, 15, 46), "PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!");
  });
  s.RunMenu({"Space"});
  EXPECT_EQ(s.lpt.writes(), 11) << "nothing more is sent into a failed printer";
  const Catalog& c = s.t.p.catalog;
  // Entries 1 to 3 were taken by the printer and lose their tags. Entry 4 failed and keeps its tag
  // like those after it, which leaves 5 of 8 to print again.
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(c.At(i).Tagged(), i >= 4) << i;
  EXPECT_EQ(c.TaggedCount, 5);
}

TEST(TaggedReport, AJobRefusedAsItIsHandedOverKeepsEveryTag) {
  PrintSession s;
  s.AddNumbered(4);
  for (int i = 1; i <= 4; ++i) s.Tag(i);
  // Every line is accepted here and only the end of the job fails. Tags may not be given up for
  // good before that point, or the user would have to select everything again.
  s.lpt.FailEnd(5);
  s.Keys({"E", "Enter", "H", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 3, 15, 46), "PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!");
  });
  s.RunMenu({"Space"});
  EXPECT_EQ(s.t.p.catalog.TaggedCount, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(s.t.p.catalog.At(i).Tagged()) << i;
}

TEST(ColumnReports, AnEmptyCatalogueIsToldAfterTheConfirmation) {
  // No entries are added. The message comes after Enter and in place of the header question, so
  // the next key only dismisses it.
  PrintSession s;
  s.Keys({"1", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 3, 16, 48), "DATABASE IS EMPTY !!! PRESS ANY KEY TO CONTINUE.");
  });
  s.RunMenu({"x"});
  // Not even the set-up code is sent.
  EXPECT_EQ(s.lpt.writes(), 0);
}

TEST(ColumnReports, EscapeAtTheConfirmationPrintsNothing) {
  PrintSession s;
  s.AddNumbered(3);
  s.RunMenu({"2", "Alt+X", "x", "Esc"});  // other keys, extended ones too, are no answer
  PrintSession right({.mouse = true});
  right.AddNumbered(3);
  right.Keys({"2"});
  // A right click must leave the confirmation just as Esc does.
  right.t.dev.RightClick(30, 18);
  right.RunMenu();
  EXPECT_EQ(s.lpt.writes() + right.lpt.writes(), 0);
}

}  // namespace
}  // namespace katalox::testing
