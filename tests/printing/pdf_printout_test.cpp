// The reports, labels and test patterns of the print menu on the PDF printer, read back
// with poppler: the same text as the bytes, the pages, the type and the spacing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/load_and_save.h"
#include "platform/cp437.h"
#include "platform/printer/pdf_printer.h"
#include "printing/print_session.h"
#include "support/files.h"
#include "support/pdf_reader.h"
#include "support/printer_codes.h"
#include "support/screen.h"

namespace katalox::testing {
namespace {

namespace fs = std::filesystem;

// A print session whose LPT1 is a folder of PDFs, or the headless printer to compare with.
struct PdfSession : PrintSession {
  // The base class is built first, so t.dir can be used here. The folder has to be made by the
  // session, since the printer reports an error for one that does not exist.
  PdfSession() : out(t.dir / "pdf") { fs::create_directory(out); }
  // Takes the place of the headless printer, so bytes wanted for a comparison have to be printed
  // and read from lpt before this call.
  void UsePdf(platform::Paper paper = platform::Paper::Letter) {
    t.m.printer = platform::MakePdfFolderPrinter(out, paper);
  }
  // LoadCatalog is given no path, so the file must be in the session's folder before the call.
  void LoadDemoCatalogue() {
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "tools/demo/VQMkx.dbs", t.dir / "VQMkx.dbs");
    LoadCatalog(t.p.ui, t.p.catalog);
  }
  // In the order of their names, as FileNames returns a sorted set.
  std::vector<fs::path> Pdfs() const {
    std::vector<fs::path> pdfs;
    for (const std::string& name : FileNames(out)) pdfs.push_back(out / name);
    return pdfs;
  }
  // A wrong count is recorded as a failure but does not stop the test; with no file the result is
  // an empty path, as front() needs an element. A test that prints twice has to move the first PDF
  // out of the folder before asking again.
  fs::path OnlyPdf() const {
    const std::vector<fs::path> pdfs = Pdfs();
    EXPECT_EQ(pdfs.size(), 1u);
    return pdfs.empty() ? fs::path() : pdfs.front();
  }
  const fs::path out;
};

// A line with its runs of spaces made one and its ends trimmed.
std::string Squeezed(const std::string& line) {
  // With no words there may be no line to take, and the result is then an empty string.
  const std::vector<std::string> lines = WordLines(line);
  return lines.empty() ? std::string() : lines.front();
}

// The pages of printed bytes as text: the codes taken out, CP437 as UTF-8, each line with
// its runs of spaces made one, empty lines at a page's end dropped.
std::vector<std::vector<std::string>> PrintedPages(std::string bytes,
                                                   const platform::PrinterCodes& c) {
  // The codes go before the bytes are split, so that none of their bytes ends up in a line. An
  // empty code is skipped: find would match it at position 0 again and again, and the loop would
  // not end.
  for (const std::string& code :
       {c.normal, c.condensed, c.subscript_on, c.subscript_off, c.spacing_7_72, c.spacing_1_8}) {
    for (std::size_t at; !code.empty() && (at = bytes.find(code)) != std::string::npos;) {
      bytes.erase(at, code.size());
    }
  }
  // There is a page from the start, so back() is valid before the first form feed.
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\f') {
      // On the last byte compare sees one character only and finds it unequal, so the pair is
      // never read past the end. A line is stored at its "\r\n" and not before.
      pages.emplace_back();
    } else if (bytes.compare(i, 2, "\r\n") == 0) {
      pages.back().push_back(Squeezed(platform::Cp437ToUtf8(line)));
      line.clear();
      // Steps onto the line feed, and the loop's own step then passes it.
      ++i;
    } else {
      line += bytes[i];
    }
  }
  // A form feed at the very end opens a page without lines, which is dropped here. An empty page
  // between two others stays, so the later pages keep their places in the comparison.
  for (auto& page : pages) {
    while (!page.empty() && page.back().empty()) page.pop_back();
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// pdftotext's pages in the same form.
std::vector<std::vector<std::string>> PdfPages(const fs::path& pdf) {
  std::vector<std::vector<std::string>> pages(1);
  // pdftotext ends each page with a form feed, the last one too, so here as well an empty page at
  // the end is left over and dropped.
  for (const char c : PdfLayoutText(pdf)) {
    if (c == '\f') {
      pages.emplace_back();
      continue;
    }
    // A page gets its first line with its first character; from then on each line feed opens the
    // next one.
    if (pages.back().empty()) pages.back().emplace_back();
    if (c == '\n') {
      pages.back().emplace_back();
    } else {
      pages.back().back() += c;
    }
  }
  for (auto& page : pages) {
    // Squeezing comes before the trimming, because a line of spaces counts as empty only once it
    // is squeezed.
    for (std::string& line : page) line = Squeezed(line);
    while (!page.empty() && page.back().empty()) page.pop_back();
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

class PdfPrintout : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test's body from running, so the tests below can call the PDF
  // readers without asking again.
  void SetUp() override {
    if (!PopplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  }
};

// The same keys go to the headless printer and then to the PDF printer, so a difference in the
// text can come only from the way it was printed.
TEST_F(PdfPrintout, TheDemoCataloguesOneColumnReportLineForLine) {
  PdfSession s;
  s.LoadDemoCatalogue();
  // With no entries the comparison would say nothing about the lines of a report.
  ASSERT_GT(s.t.p.catalog.EntryCount(), 0);
  s.RunMenu({"1", "Enter", "THE DEMO DISKETTES", "Enter"});
  const std::string bytes = s.lpt.bytes();
  s.UsePdf();
  s.RunMenu({"1", "Enter", "THE DEMO DISKETTES", "Enter"});
  const fs::path pdf = s.OnlyPdf();
  const auto expected = PrintedPages(bytes, kDefaultPrinterCodes);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(PdfPages(pdf), expected);
  // Both page lists have lost their empty pages at the end, so a blank sheet too many would show
  // up only in this count.
  EXPECT_EQ(ReadPdfInfo(pdf).pages, static_cast<int>(expected.size()));
}

// The words of a PDF whose text starts with prefix, top to bottom, left to right.
std::vector<PdfWord> WordsStarting(const fs::path& pdf, const std::string& prefix) {
  std::vector<PdfWord> words;
  for (const PdfWord& w : PdfWords(pdf)) {
    if (w.text.rfind(prefix, 0) == 0) words.push_back(w);
  }
  // Words less than half a point apart in height count as one row and are ordered by column. The
  // tolerance must stay far below the distance of the rows, here 7 or 12 points, or the order
  // would not be consistent.
  std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
    return a.page != b.page                    ? a.page < b.page
           : std::abs(a.y_min - b.y_min) > 0.5 ? a.y_min < b.y_min
                                               : a.x_min < b.x_min;
  });
  return words;
}

// Six files make three label rows of two names but six report lines, so the words are [0] [1], [2]
// [3], [4] [5] on the label and one to a line in the report.
TEST_F(PdfPrintout, ADiskLabelIsSmallerTypeSevenSeventySecondsApart) {
  PdfSession s;
  for (int i = 1; i <= 6; ++i) s.Add(7, "LBL" + std::to_string(i));
  s.UsePdf();
  s.RunMenu({"L", "7", "Enter", "Enter", "P", "Esc"});
  const fs::path label_pdf = s.t.dir / "label.pdf";
  // Moved out of the folder so that OnlyPdf finds the report alone.
  fs::rename(s.OnlyPdf(), label_pdf);
  s.RunMenu({"1", "Enter", "Enter"});
  const fs::path report_pdf = s.OnlyPdf();
  const std::vector<PdfWord> label = WordsStarting(label_pdf, "LBL");
  const std::vector<PdfWord> report = WordsStarting(report_pdf, "LBL");
  ASSERT_EQ(label.size(), 6u);
  ASSERT_EQ(report.size(), 6u);
  // 7/72 inch is 7 points. The index goes up by two because each row holds two names.
  EXPECT_NEAR(label[2].y_min - label[0].y_min, 7, 0.01);
  EXPECT_NEAR(label[4].y_min - label[2].y_min, 7, 0.01);
  // A name takes 8 + 1 + 3 = 12 characters and two spaces follow, so the second starts 14
  // characters on: 14 * 7.2 = 100.8 points. The type is lower than the report's but the columns
  // keep the width of 10 to the inch.
  EXPECT_NEAR(label[1].x_min - label[0].x_min, 14 * 7.2, 0.05);
  EXPECT_NEAR(report[1].y_min - report[0].y_min, 12, 0.01);
  EXPECT_LT(label[0].height(), report[0].height() * 0.7);
  EXPECT_EQ(ReadPdfInfo(label_pdf).pages, 1);
}

TEST_F(PdfPrintout, TheTestPatternIsEighteenLines) {
  PdfSession s;
  s.UsePdf();
  s.Add(7, "ONE");
  s.RunMenu({"L", "7", "Enter", "Enter", "T", "Esc", "Esc"});
  const auto pages = PdfPages(s.OnlyPdf());
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 18u);
  // The pattern's line ends in spaces, which the squeezing has taken off.
  EXPECT_EQ(pages[0][17], "| line 18 of test");
}

// The width of the word "F1.TXT" in the PDF of a report of 20 entries.
double ReportWordWidth(const std::string& menu_key, const std::string& condensed_code) {
  PdfSession s;
  s.t.p.settings.CondensedCode = condensed_code;
  s.UsePdf();
  s.AddNumbered(20);
  s.RunMenu({menu_key, "Enter", "Enter"});
  for (const PdfWord& w : PdfWords(s.OnlyPdf())) {
    // The number in front of the first entry: four characters, so its width is four character
    // steps in whichever type the report uses.
    if (w.text == "0001") return w.width();
  }
  // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and 0
  // returned, which fails the caller's comparison too.
  ADD_FAILURE() << "no 0001 printed";
  return 0;
}

// Condensed type puts 137 characters where 80 stood: 28.8 * 80 / 137 = 16.8 points for the four
// digits. Three different codes, one in the form with "#", must give the same width.
TEST_F(PdfPrintout, TheSevenColumnReportIsCondensedWhateverItsCode) {
  const double normal = ReportWordWidth("1", "27,66,3");
  EXPECT_NEAR(normal, 4 * 7.2, 0.05);
  EXPECT_NEAR(ReportWordWidth("7", "27,66,3"), normal * 80 / 137, 0.05);
  EXPECT_NEAR(ReportWordWidth("7", "27,15"), normal * 80 / 137, 0.05);
  EXPECT_NEAR(ReportWordWidth("7", "#27,#15"), normal * 80 / 137, 0.05);
}

TEST_F(PdfPrintout, AFolderThatIsGoneIsAPrinterErrorAndTheProgramGoesOn) {
  PdfSession s;
  s.AddNumbered(3);
  // Making the printer for a folder that does not exist succeeds; the error comes when a report is
  // started.
  s.t.m.printer = platform::MakePdfFolderPrinter(s.t.dir / "gone", platform::Paper::Letter);
  s.Keys({"1", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 3, 15, 46), "PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!")
        << ScreenDump(s.t.p);
  });
  s.RunMenu({"Space"});
  EXPECT_FALSE(fs::exists(s.t.dir / "gone"));
  // The next report, with the folder there, prints.
  fs::create_directory(s.t.dir / "gone");
  // The same printer object is used again, so an earlier failure must not stay with it.
  s.RunMenu({"1", "Enter", "Enter"});
  EXPECT_EQ(FileNames(s.t.dir / "gone").size(), 1u);
}

TEST_F(PdfPrintout, ControlBytesInTheCatalogueAreDrawnAsTheStandIn) {
  PdfSession s;
  // An octal escape ends after three digits, so the E stays a letter; in a hexadecimal escape it
  // would be read as one more digit.
  s.Add(1, "A\033E", "TXT", "PAGE\fBREAK");  // a form feed would start a new sheet here
  s.Add(2, "B\017", "TXT", "\033E");         // and 0Fh turn the rest condensed
  s.Add(3, "C", "TXT", "AFTER");
  s.UsePdf();
  s.RunMenu({"1", "Enter", "H", "Enter"});
  const fs::path pdf = s.OnlyPdf();
  EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
  const std::vector<std::vector<std::string>> pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_GE(pages[0].size(), 3u);
  // The entries are the last three lines, below the heading; the size check above keeps end() - 3
  // inside the page.
  const std::vector<std::string> lines(pages[0].end() - 3, pages[0].end());
  EXPECT_EQ(lines, (std::vector<std::string>{"0001 A?E .TXT 1024 01/05/92 PAGE?BREAK",
                                             "0002 B? .TXT 1024 01/05/92 ?E",
                                             "0003 C .TXT 1024 01/05/92 AFTER"}));
  // Entry 3 comes after the 0Fh in entry 2, so its full width of 28.8 points shows that the byte
  // did not switch the type.
  const std::vector<PdfWord> last = WordsStarting(pdf, "0003");
  ASSERT_EQ(last.size(), 1u);
  EXPECT_NEAR(last[0].width(), 4 * 7.2, 0.05) << "still in pica";
}

}  // namespace
}  // namespace katalox::testing
