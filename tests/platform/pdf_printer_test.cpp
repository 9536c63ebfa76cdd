/*
 * Sends made-up reports and labels through PrintJob to the two PDF printers, one filling a folder
 * and one feeding lp, and reads the finished PDFs back for their pages, words and positions. A PDF
 * reaches its folder, or lp, when the job ends, so the tests look at the result after End and at
 * what must not be there yet before it. The PdfFolder and LpPdf fixtures each give a test its own
 * temporary directory. The remaining tests call the font, paper look-up, settings and name
 * functions directly, without a print job.
 */
#include "platform/printer/pdf_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device_config.h"
#include "platform/headless_device.h"
#include "platform/printer.h"
#include "platform/printer/cups_paper.h"
#include "platform/printer/printer_font.h"
#include "platform/printer/queue_paper.h"
#include "support/fake_lp.h"
#include "support/files.h"
#include "support/pdf_reader.h"
#include "support/printer_codes.h"
#include "support/test_program.h"

namespace katalox::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::FakeLp;
using testing::FileNames;
using testing::kDefaultPrinterCodes;
using testing::MakeTempDir;
using testing::PdfWord;
using testing::PdfWords;
using testing::ReadFileBytes;
using testing::ReadPdfInfo;
using testing::WordLines;

// 2026-12-24 06:30:00 local time.
std::time_t TestTime() {
  // The fields are local time and tm_isdst = -1 lets mktime work out daylight saving, so the file
  // names built from it read 063000 in whatever zone the tests run. Months count from 0, which
  // makes 11 December.
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 24;
  tm.tm_hour = 6;
  tm.tm_min = 30;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// The lines of a one-column report of n made-up entries, 50 to a page, and its bytes as
// the report printer sends them.
struct Report {
  // What each page should read as, line by line; bytes holds the same lines with CR LF and a form
  // feed after each page, so a test can send one and compare with the other.
  std::vector<std::vector<std::string>> pages;
  std::string bytes;
};

Report OneColumnReport(int entries, const std::string& header = "MY DISKETTES") {
  Report r;
  // Rounds up: 60 entries give 109 / 50 = 2 pages, 101 give 150 / 50 = 3. With 0 entries there is
  // no page, and bytes is just the two ESC @ resets.
  const int count = (entries + 49) / 50;
  r.bytes = "\x1b@";
  for (int p = 1; p <= count; ++p) {
    std::vector<std::string> lines = {
        " DISK DATA REPORT PAGE " + std::to_string(p) + " of " + std::to_string(count),
        "",
        header,
        "",
        "DISK FILENAME.EXT    SIZE      DATE  COMMENTS   ",
        ""};
    // Page 2 of a 60-entry report runs from 51 to min(60, 100) = 60. The numbers are taken modulo
    // 10000 to stay four digits wide, since the position checks count on fixed columns.
    for (int e = (p - 1) * 50 + 1; e <= std::min(entries, p * 50); ++e) {
      char line[100];
      std::snprintf(line, sizeof line, "%04d FILE%04d TXT  %7d  01/02/87  comment %d", e % 10000,
                    e % 10000, e * 7, e);
      lines.push_back(line);
    }
    for (const std::string& l : lines) r.bytes += l + "\r\n";
    r.bytes += "\f";
    r.pages.push_back(lines);
  }
  r.bytes += "\x1b@";
  return r;
}

// A disk label as the label printer sends it: subscript, 7/72 inch, two names a line.
std::string LabelBytes(int files, int gap = 5) {
  // The code ESC S 0 ends in a zero byte, so the literal needs its s suffix: as a plain C string
  // it would stop before the zero. ESC and "1" are separate literals because "\x1b1" would be read
  // as one longer hex escape.
  std::string s = "\x1bS\0"s +
                  "\x1b"
                  "1";
  for (int i = 1; i <= files; i += 2) {
    s += "NAME" + std::to_string(i) + ".TXT  ";
    // With an odd count the last line holds one name: 5 files give NAME1 and NAME2, NAME3 and
    // NAME4, then NAME5 alone.
    if (i + 1 <= files) s += "NAME" + std::to_string(i + 1) + ".TXT";
    s += "\r\n";
  }
  // ESC 0 sets the line spacing to 1/8 inch and ESC T ends the subscript, so the blank lines of
  // the gap are no longer 7/72 inch high and the next text is full size.
  s += "\x1b"
       "0\x1bT";
  for (int i = 0; i < gap; ++i) s += "\r\n";
  return s;
}

class PdfFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here returns before dir_ is set, yet TearDown still runs; the empty path tells it
    // that there is nothing to remove.
    if (!testing::PopplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
    dir_ = MakeTempDir();
    m_ = MakeMachine(std::make_unique<HeadlessDevice>(), dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // Puts a PDF folder face on LPT1, its clock standing still.
  void UseFolder(const fs::path& out, Paper paper = Paper::Letter) {
    // The clock is passed in, so each job gets the same second in its name and the tests can
    // compare whole file names.
    m_->printer = MakePdfFolderPrinter(out, paper, [] { return TestTime(); });
  }
  bool Print(const std::string& bytes, const PrinterCodes& codes = kDefaultPrinterCodes) {
    platform::PrintJob job(*m_, codes);
    // Sent in pieces as the printing does, a code's bytes apart from the text.
    for (std::size_t i = 0; i < bytes.size(); i += 61) {
      // A refused piece still ends the job, and "&& false" makes the result a failure whatever End
      // returns. The cuts fall every 61 bytes wherever that is, so an escape code may be split
      // between two writes.
      if (!job.Write(bytes.substr(i, 61))) return job.End() && false;
    }
    return job.End();
  }
  // The one PDF in the folder.
  fs::path OnlyPdf(const fs::path& out) {
    // Any count but one is recorded as a failure without stopping the test, because a function
    // that returns a value cannot use ASSERT. With no file the path is empty; with several it is
    // the first by name.
    const std::set<std::string> names = FileNames(out);
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? fs::path() : out / *names.begin();
  }
  fs::path dir_;
  std::unique_ptr<Machine> m_;
};

// Takes the text of one page, counted from 0, out of pdftotext's layout, where a form feed closes
// each page. Text after the last form feed belongs to no page and is dropped; a page that does not
// exist gives no lines. Empty lines at the foot are cut, so the space below the report does not
// count as a difference.
std::vector<std::string> PageWordLines(const std::string& layout, std::size_t page) {
  std::vector<std::string> pages;
  std::string current;
  for (const char c : layout) {
    if (c == '\f') {
      pages.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (page >= pages.size()) return {};
  std::vector<std::string> lines = WordLines(pages[page]);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TEST(PrinterFont, EveryCodePageGlyphIsInTheFont) {
  const PrinterFont font;
  ASSERT_TRUE(font.ok());
  EXPECT_STREQ(font.family(), kPrinterFontFamily);
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;  // DEL prints nothing
    // Glyph 0 is the one a font keeps for characters it lacks, so any other number means that the
    // code has a shape of its own.
    EXPECT_NE(font.Glyph(static_cast<std::uint8_t>(code)), 0u) << "code " << code;
  }
}

TEST_F(PdfFolder, AReportBecomesOnePdfWithTheReportsTextLineForLine) {
  UseFolder(dir_);
  const Report report = OneColumnReport(60);
  ASSERT_TRUE(Print(report.bytes));
  const fs::path pdf = OnlyPdf(dir_);
  EXPECT_EQ(pdf.filename(), "katalox-20261224-063000.pdf");
  const testing::PdfInfo info = ReadPdfInfo(pdf);
  EXPECT_EQ(info.pages, 2);
  EXPECT_DOUBLE_EQ(info.width, 612);
  EXPECT_DOUBLE_EQ(info.height, 792);
  const std::string layout = testing::PdfLayoutText(pdf);
  for (std::size_t p = 0; p < 2; ++p) {
    std::vector<std::string> expected = WordLines([&] {
      std::string all;
      for (const std::string& l : report.pages[p]) all += l + "\n";
      return all;
    }());
    EXPECT_EQ(PageWordLines(layout, p), expected) << "page " << p + 1;
  }
  // The columns stand where the printer put them: 10 to the inch from a centred margin,
  // a sixth of an inch apart.
  const std::vector<PdfWord> words = PdfWords(pdf);
  // Pointers into words to the dates on page 1, in the order they were read; words must stay
  // unchanged while they are used.
  std::vector<const PdfWord*> sizes;
  for (const PdfWord& w : words) {
    if (w.page == 1 && w.text == "0001") {
      // 80 columns of 7.2 points take 576 of the 612 points of a letter sheet, which leaves 18 on
      // either side.
      EXPECT_NEAR(w.x_min, 18, 0.01);
    }
    if (w.page == 1 && w.text == "FILE0001") {
      EXPECT_NEAR(w.x_min, 18 + 5 * 7.2, 0.01);
    }
    if (w.page == 1 && w.text == "01/02/87") sizes.push_back(&w);
  }
  ASSERT_GE(sizes.size(), 2u);
  // The date starts in column 28: number 4 and a space, name 8 and a space, TXT and two spaces,
  // size 7 and two spaces. That puts it at 18 + 201.6 = 219.6 points.
  EXPECT_NEAR(sizes[0]->x_min, 18 + 28 * 7.2, 0.05);
  EXPECT_NEAR(sizes[1]->y_min - sizes[0]->y_min, 12, 0.01);
}

TEST_F(PdfFolder, PagesFollowFormFeedsAndOverflowAndThePaperWord) {
  struct Case {
    const char* what;
    std::string bytes;
    Paper paper;
    int pages;
    double height;
  };
  std::string long_text;
  for (int i = 0; i < 70; ++i) long_text += "line " + std::to_string(i) + "\r\n";
  // At 12 points a line, A4 has the height for 70 lines (841.89 / 12 = 70.2), but the same text is
  // expected to take two pages there as on letter. In the last case the form feed after "b" closes
  // page 3 and opens no fourth.
  const Case cases[] = {
      {"three report pages", OneColumnReport(101).bytes, Paper::Letter, 3, 792},
      {"70 lines without a form feed", long_text, Paper::Letter, 2, 792},
      {"70 lines on A4", long_text, Paper::A4, 2, 841.89},
      {"a blank page between two form feeds", "a\r\n\f\fb\r\n\f", Paper::Letter, 3, 792},
  };
  for (const Case& c : cases) {
    // Each case prints into a folder of its own, as OnlyPdf wants exactly one file. The number is
    // the case's index, which works because c refers to the array element itself.
    const fs::path out = dir_ / (std::string("out") + std::to_string(&c - cases));
    fs::create_directory(out);
    UseFolder(out, c.paper);
    ASSERT_TRUE(Print(c.bytes)) << c.what;
    const testing::PdfInfo info = ReadPdfInfo(OnlyPdf(out));
    EXPECT_EQ(info.pages, c.pages) << c.what;
    EXPECT_NEAR(info.height, c.height, 0.01) << c.what;
  }
}

TEST_F(PdfFolder, ALabelStandsInSmallTypeSevenSeventySecondsApart) {
  UseFolder(dir_);
  // The one-entry report after the label gives a word in normal type to measure the small names
  // against.
  ASSERT_TRUE(Print(LabelBytes(6) + OneColumnReport(1).bytes));
  std::vector<PdfWord> names;
  const PdfWord* report_word = nullptr;
  const std::vector<PdfWord> words = PdfWords(OnlyPdf(dir_));
  for (const PdfWord& w : words) {
    if (w.text.rfind("NAME", 0) == 0) names.push_back(w);
    if (w.text == "FILE0001") report_word = &w;
  }
  ASSERT_EQ(names.size(), 6u);
  ASSERT_NE(report_word, nullptr);
  std::sort(names.begin(), names.end(), [](const PdfWord& a, const PdfWord& b) {
    // Sorts by line, then from left to right; tops within half a point count as the same line.
    // Names 0 and 1 are then the first line, 2 and 3 the second, 4 and 5 the third.
    return a.y_min + 0.5 < b.y_min || (std::abs(a.y_min - b.y_min) <= 0.5 && a.x_min < b.x_min);
  });
  EXPECT_NEAR(names[2].y_min - names[0].y_min, 7, 0.01);
  EXPECT_NEAR(names[4].y_min - names[2].y_min, 7, 0.01);
  // "NAME1.TXT" and two spaces are 11 characters, so the second name starts 79.2 points further
  // right: subscript makes the letters smaller but keeps the 7.2 point columns.
  EXPECT_NEAR(names[1].x_min - names[0].x_min, 11 * 7.2, 0.05) << "same columns as pica";
  EXPECT_LT(names[0].height(), report_word->height() * 0.7);
}

TEST_F(PdfFolder, CondensedTypeIsNarrowerAndAUserCodeIsHonoured) {
  PrinterCodes own = kDefaultPrinterCodes;
  own.condensed = "\x1b\x0f";  // "27,15"
  const std::string line = "ABCDEFGHIJ\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    PrinterCodes codes;
  };
  const Case cases[] = {
      {"normal", line, kDefaultPrinterCodes},
      {"the default condensed code",
       "\x1b"
       "B\x03" +
           line,
       kDefaultPrinterCodes},
      {"27,15 set by the user", "\x1b\x0f" + line, own},
  };
  std::vector<double> widths;
  for (const Case& c : cases) {
    const fs::path out = dir_ / (std::string("out") + std::to_string(&c - cases));
    fs::create_directory(out);
    UseFolder(out);
    ASSERT_TRUE(Print(c.bytes, c.codes)) << c.what;
    const std::vector<PdfWord> words = PdfWords(OnlyPdf(out));
    // A code byte that was printed instead of obeyed would show up as another word or as a change
    // to this one.
    ASSERT_EQ(words.size(), 1u) << c.what << ": no code byte printed";
    EXPECT_EQ(words[0].text, "ABCDEFGHIJ") << c.what;
    widths.push_back(words[0].width());
  }
  EXPECT_NEAR(widths[0], 72, 0.01);
  // Condensed type puts 137 characters where 80 normal ones go: ten of them take about 42 points
  // instead of 72.
  EXPECT_NEAR(widths[1], 72 * 80 / 137.0, 0.01);
  EXPECT_NEAR(widths[2], widths[1], 0.01);
}

TEST_F(PdfFolder, JobsInOneSecondAreNumberedAndNoNameIsReplaced) {
  UseFolder(dir_);
  // Takes the second job's name in advance. That job must go on to -3 and the third to -4, with
  // this file's contents left alone.
  testing::WriteFileBytes(dir_ / "katalox-20261224-063000-2.pdf", "mine");
  ASSERT_TRUE(Print("one\r\n"));
  ASSERT_TRUE(Print("two\r\n"));
  ASSERT_TRUE(Print("three\r\n"));
  EXPECT_EQ(
      FileNames(dir_),
      (std::set<std::string>{"katalox-20261224-063000.pdf", "katalox-20261224-063000-2.pdf",
                             "katalox-20261224-063000-3.pdf", "katalox-20261224-063000-4.pdf"}));
  EXPECT_EQ(ReadFileBytes(dir_ / "katalox-20261224-063000-2.pdf"), "mine");
  EXPECT_NE(testing::PdfLayoutText(dir_ / "katalox-20261224-063000-3.pdf").find("two"),
            std::string::npos);
}

TEST_F(PdfFolder, NoFileAppearsBeforeTheJobEnds) {
  UseFolder(dir_);
  {
    platform::PrintJob job(*m_, kDefaultPrinterCodes);
    ASSERT_TRUE(job.WriteLine("half"));
    // Passes with no file at all as well as with a temporary one; what must not show is a name
    // without the leading dot or with .pdf in it.
    for (const std::string& name : FileNames(dir_)) {
      EXPECT_EQ(name.rfind(".katalox-", 0), 0u) << name << " is not hidden";
      EXPECT_EQ(name.find(".pdf"), std::string::npos) << name;
    }
    EXPECT_TRUE(job.End());
  }
  EXPECT_EQ(FileNames(dir_), std::set<std::string>{"katalox-20261224-063000.pdf"});
  {
    platform::PrintJob empty(*m_, kDefaultPrinterCodes);  // nothing sent: nothing printed
    EXPECT_TRUE(empty.End());
  }
  EXPECT_EQ(FileNames(dir_).size(), 1u);
}

// A job killed before its rename leaves its temporary; the next job in the folder removes it
// once its process is gone, and nothing else.
TEST_F(PdfFolder, TheNextJobRemovesWhatAKilledJobLeft) {
  UseFolder(dir_);
  const std::string gone = ".katalox-job.tmp" + std::to_string(testing::GonePid()) + "-0";
  // The parent process runs for as long as the test does, so its number stands for a job that is
  // still printing and whose temporary must stay.
  const std::string alive = ".katalox-job.tmp" + std::to_string(::getppid()) + "-0";
  for (const std::string& name : {gone, alive, std::string("notes.txt")})
    testing::WriteFileBytes(dir_ / name, "x");
  ASSERT_TRUE(Print("x\r\n"));
  EXPECT_EQ(FileNames(dir_),
            (std::set<std::string>{alive, "notes.txt", "katalox-20261224-063000.pdf"}));
}

TEST_F(PdfFolder, APdfIsReadableAsAnyNewFileIs) {
  UseFolder(dir_);
  // With this mask a new file gets 0666 less 022, that is 0644. It is set here so that the result
  // does not depend on the mask the tests were started with.
  const mode_t old = ::umask(022);
  ASSERT_TRUE(Print("x\r\n"));
  ::umask(old);
  EXPECT_EQ(fs::status(OnlyPdf(dir_)).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST_F(PdfFolder, AFolderThatCannotTakeTheFileFailsTheJobAndLeavesNothing) {
  testing::WriteFileBytes(dir_ / "plain", "x");
  const fs::path places[] = {dir_ / "missing", dir_ / "plain", "/proc"};
  for (const fs::path& place : places) {
    UseFolder(place);
    platform::PrintJob job(*m_, kDefaultPrinterCodes);
    // The error is there as soon as the job is made, before any text is sent, and both the write
    // and the end must report it too.
    EXPECT_NE(job.error(), 0) << place;
    EXPECT_FALSE(job.WriteLine("x")) << place;
    EXPECT_FALSE(job.End()) << place;
  }
  EXPECT_EQ(FileNames(dir_), std::set<std::string>{"plain"});
  if (::geteuid() != 0) {  // the superuser writes into read-only folders all the same
    fs::create_directory(dir_ / "ro");
    fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    UseFolder(dir_ / "ro");
    EXPECT_FALSE(Print("x\r\n"));
    // Write permission has to come back before TearDown, or remove_all could not delete a file
    // left inside.
    fs::permissions(dir_ / "ro", fs::perms::owner_all);
    EXPECT_TRUE(FileNames(dir_ / "ro").empty());
  }
}

// Run in a child: the limit and the ignored signal must not reach the other tests.
[[noreturn]] void PrintIntoAFullDisk(const fs::path& dir) {
  // By default the signal for exceeding the file size limit kills the process; ignored, it lets
  // the write fail with an error that the printer can report.
  std::signal(SIGXFSZ, SIG_IGN);
  auto m = MakeMachine(std::make_unique<HeadlessDevice>(), dir);
  m->printer = MakePdfFolderPrinter(dir, Paper::Letter);
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 20000;  // the disk is full after 20000 bytes
  ::setrlimit(RLIMIT_FSIZE, &limit);
  bool ok = true;
  {
    platform::PrintJob job(*m, kDefaultPrinterCodes);
    ok = job.Write(OneColumnReport(2000).bytes) && ok;
    // End stands before "&& ok" so that it is called even when the write has failed. The block
    // then destroys the job before the folder is looked at.
    ok = job.End() && ok;
  }
  // Status 0 means that the job failed and the folder is empty. _Exit leaves without running
  // destructors or exit handlers in the child.
  std::_Exit(!ok && FileNames(dir).empty() ? 0 : 1);
}

TEST_F(PdfFolder, AFullDiskFailsTheJobAndLeavesNoPartOfIt) {
  EXPECT_EXIT(PrintIntoAFullDisk(dir_), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(FileNames(dir_).empty());
}

class LpPdf : public FakeLp {
 protected:
  void SetUp() override {
    if (!testing::PopplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
    FakeLp::SetUp();
    dir_ = MakeTempDir();
  }
  void TearDown() override {
    // After a skip FakeLp::SetUp never ran, so its TearDown must not run either; an empty dir_
    // marks that case.
    if (dir_.empty()) return;
    FakeLp::TearDown();
    fs::remove_all(dir_);
  }
  std::unique_ptr<Machine> MachineWith(const std::string& lpt1) {
    DeviceConfig config;
    config.lpt1 = lpt1;
    return MakeMachine(std::make_unique<HeadlessDevice>(), dir_, config);
  }
  fs::path dir_;
};

TEST_F(LpPdf, EachJobIsOnePdfForLpWithTheQueueAndThePaper) {
  auto m = MachineWith("lp-pdf office a4");
  {
    platform::PrintJob job(*m, kDefaultPrinterCodes);
    ASSERT_TRUE(job.WriteLine("to the office"));
    EXPECT_FALSE(fs::exists(bin_ / "args0")) << "handed over before the job ended";
    ASSERT_TRUE(job.End());
  }
  EXPECT_EQ(LogUntimed("args0"), "-t\nkatalox TIME\n-d\noffice\n");
  const std::string pdf = Log("input0");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  testing::WriteFileBytes(dir_ / "got.pdf", pdf);
  EXPECT_NEAR(ReadPdfInfo(dir_ / "got.pdf").height, 841.89, 0.01);
  EXPECT_NE(testing::PdfLayoutText(dir_ / "got.pdf").find("to the office"), std::string::npos);
  // The one file is got.pdf, written by the test itself just above.
  EXPECT_TRUE(FileNames(dir_).size() == 1) << "nothing else is left in the program folder";

  auto plain = MachineWith("lp-pdf");
  {
    platform::PrintJob job(*plain, kDefaultPrinterCodes);
    ASSERT_TRUE(job.WriteLine("x"));
    ASSERT_TRUE(job.End());
  }
  // Without a queue in the setting there is no -d. This is the second lp run of the test, so its
  // log has number 1.
  EXPECT_EQ(LogUntimed("args1"), "-t\nkatalox TIME\n");
}

TEST_F(LpPdf, LpFailingOrMissingIsAPrinterError) {
  auto m = MachineWith("lp-pdf");
  setenv("LP_STATUS", "1", 1);
  {
    platform::PrintJob job(*m, kDefaultPrinterCodes);
    EXPECT_TRUE(job.WriteLine("x"));
    // lp starts when the job ends, so its failure cannot show in WriteLine above.
    EXPECT_FALSE(job.End());
  }
  setenv("PATH", "/nonexistent", 1);
  platform::PrintJob job(*m, kDefaultPrinterCodes);
  EXPECT_FALSE(job.WriteLine("x"));
  // When lp cannot be found at all, the job fails by its first line instead of at its end.
  EXPECT_EQ(job.error(), ENOENT);
}

// The queue's paper: what the print system says (here a stand-in for it, run in the
// look-up's child process as the real one is), unless a paper word was given.
TEST_F(LpPdf, WithoutAPaperWordThePdfTakesTheQueuesPaper) {
  const SheetSize a4{595.2756, 841.8898};
  // Answers for "office" alone, so the A4 case also proves that the queue's name reaches the
  // look-up.
  const QueuePaperSource says_a4 = [&](const std::optional<std::string>& queue) {
    return queue == std::optional<std::string>("office") ? std::optional(a4) : std::nullopt;
  };
  const QueuePaperSource says_nothing = [](const std::optional<std::string>&) {
    return std::optional<SheetSize>();
  };
  struct Case {
    const char* what;
    std::optional<Paper> paper;
    QueuePaperSource source;
    double width;
  };
  const Case cases[] = {
      {"the queue's A4", std::nullopt, says_a4, 595.28},
      {"a given size wins", Paper::Letter, says_a4, 612},
      {"no answer: letter", std::nullopt, says_nothing, 612},
      // No print server is reachable here: the real look-up finds nothing.
      {"libcups without a server: letter", std::nullopt, QueuePaperFromCups, 612},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = MachineWith("lp");
    m->printer = MakeLpPdfPrinter("office", c.paper, c.source);
    {
      platform::PrintJob job(*m, kDefaultPrinterCodes, "katalox label 0012");
      ASSERT_TRUE(job.WriteLine("x"));
      ASSERT_TRUE(job.End());
    }
    // Each case runs lp once, so the case's index is also the number of its log.
    const std::string n = std::to_string(&c - cases);
    EXPECT_EQ(LogUntimed("args" + n), "-t\nkatalox label 0012 TIME\n-d\noffice\n");
    testing::WriteFileBytes(dir_ / "got.pdf", Log("input" + n));
    EXPECT_NEAR(ReadPdfInfo(dir_ / "got.pdf").width, c.width, 0.01);
  }
}

// A print server that takes the connection and never answers holds up the look-up, never
// the job: it ends with the time-out, and the look-up's child with it.
TEST_F(LpPdf, APrintServerThatHangsIsATimeOut) {
  const fs::path socket_path = bin_ / "hung-cups.sock";
  const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(server, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Nothing accepts the connection: the system completes it within the backlog, and the client
  // then waits for an answer that never comes.
  ASSERT_EQ(::listen(server, 8), 0);
  setenv("CUPS_SERVER", socket_path.c_str(), 1);
  auto m = MachineWith("lp-pdf office");
  // One second keeps the test short. The wait takes place while the job is being made, so the next
  // line already finds the error.
  m->config.lpt1_timeout_s = 1;
  platform::PrintJob job(*m, kDefaultPrinterCodes);
  EXPECT_EQ(job.error(), ETIMEDOUT);
  EXPECT_FALSE(job.WriteLine("x"));
  EXPECT_FALSE(fs::exists(bin_ / "args0")) << "no lp was started";
  ::close(server);
}

// The look-up's child keeps nothing of the program's but its answer: a descriptor the
// program holds (here one without close-on-exec, as a lock's may be) is closed in it.
TEST(QueuePaper, TheLookUpsChildHoldsNoneOfTheProgramsFiles) {
  const int held = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(held, 0);
  // The source runs in the child, whose only way to report is its answer, so the width carries the
  // result: 300 if the descriptor is open there, 400 if fcntl finds it closed.
  const QueuePaperSource tells = [held](const std::optional<std::string>&) {
    const bool open = ::fcntl(held, F_GETFD) != -1;
    return std::optional(SheetSize{open ? 300.0 : 400.0, 500});
  };
  QueuePaperLookup lookup;
  ASSERT_EQ(lookup.Start(tells, std::nullopt), 0);
  std::optional<SheetSize> paper;
  // Asks every 10 ms, at most 500 times, so a look-up that never finishes fails the test after
  // about 5 seconds instead of hanging it.
  for (int i = 0; i < 500 && lookup.Check(paper) == kPrinterBusy; ++i) ::usleep(10000);
  ::close(held);
  ASSERT_TRUE(paper.has_value());
  EXPECT_EQ(paper->width, 400.0) << "the child still had the program's descriptor";
}

TEST(QueuePaper, MediaNamesGiveTheirSheets) {
  struct Case {
    const char* media;
    std::optional<SheetSize> sheet;
  };
  const SheetSize a4{210 * 72 / 25.4, 297 * 72 / 25.4};
  const SheetSize letter{612, 792};
  // A value may be a list with commas, in which words that name no sheet are passed over:
  // "tray-1,na_legal_8.5x14in" gives 8.5 * 72 = 612 by 14 * 72 = 1008.
  const Case cases[] = {
      {"iso_a4_210x297mm", a4},
      {"A4", a4},
      {"Letter", letter},
      {"na_letter_8.5x11in", letter},
      {"A4,tray-1", a4},
      {"tray-1,na_legal_8.5x14in", SheetSize{612, 1008}},
      {"no-such-paper", std::nullopt},
      {"om_stamp_10x10mm", std::nullopt},  // no report is printed on that
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<SheetSize> got = SheetOfMedia(c.media);
    ASSERT_EQ(got.has_value(), c.sheet.has_value()) << c.media;
    // Both sides are known to agree by now, so no sheet here means that none was expected.
    if (!got) continue;
    EXPECT_NEAR(got->width, c.sheet->width, 0.01) << c.media;
    EXPECT_NEAR(got->height, c.sheet->height, 0.01) << c.media;
  }
}

TEST(PdfPrinterValue, TheFormsAndTheirPaperWordsAreChecked) {
  struct Case {
    const char* value;
    bool ok;
  };
  // Paper words are taken in either case. A folder name with a space is refused, as its second
  // word stands where the paper should; "lp-pdf a4" is accepted with no queue named.
  const Case cases[] = {
      {"pdf out", true},
      {"pdf /tmp/out a4", true},
      {"pdf out LETTER", true},
      {"pdf out A4", true},
      {"pdf", false},
      {"pdf out a5", false},
      {"pdf my pdfs a4", false},
      {"lp-pdf", true},
      {"lp-pdf office", true},
      {"lp-pdf a4", true},
      {"lp-pdf office letter", true},
      {"lp-pdf office a3", false},
      {"lp-pdf -d x", false},
      {"lp-pdf -x", false},
      {"lp-pdf a b c", false},
  };
  for (const Case& c : cases) {
    // CheckPrinterValue returns the complaint, so an empty string means that the value is
    // accepted.
    EXPECT_EQ(CheckPrinterValue(c.value).empty(), c.ok) << c.value;
  }
  try {
    // LPT1 stands on the second line so that the message has to give the right line number, 2.
    ParseDeviceConfig("MOUSE = on\nLPT1 = pdf out a5\n", "/home/me/devices.cfg");
    ADD_FAILURE() << "a5 taken";
  } catch (const DeviceConfigError& e) {
    EXPECT_EQ(e.Message(),
              "/home/me/devices.cfg:2: bad value for LPT1: \"pdf out a5\" (use pdf DIR, then a4 "
              "or letter if wanted)");
  }
}

TEST_F(PdfFolder, DevicesCfgPutsThePdfsInAFolderOfTheProgramDirectory) {
  DeviceConfig config;
  // "prints" is a relative path and is looked for in the directory given to MakeMachine, not in
  // the one the tests run from.
  config.lpt1 = "pdf prints a4";
  fs::create_directory(dir_ / "prints");
  m_ = MakeMachine(std::make_unique<HeadlessDevice>(), dir_, config);
  ASSERT_TRUE(Print("x\r\n"));
  const fs::path pdf = OnlyPdf(dir_ / "prints");
  // This printer is built from the settings and runs on the real clock, so only the start of the
  // name is known.
  EXPECT_EQ(pdf.filename().string().rfind("katalox-", 0), 0u);
  EXPECT_NEAR(ReadPdfInfo(pdf).width, 595.28, 0.01);
}

TEST(PdfJobName, LocalTimeThenTheNumberOfTheSecondsJob) {
  EXPECT_EQ(PdfJobName(TestTime(), 1), "katalox-20261224-063000.pdf");
  // 61 seconds after 06:30:00 is 06:31:01. The first job of a second has no number in its name;
  // later ones do.
  EXPECT_EQ(PdfJobName(TestTime() + 61, 12), "katalox-20261224-063101-12.pdf");
}

}  // namespace
}  // namespace katalox::platform
