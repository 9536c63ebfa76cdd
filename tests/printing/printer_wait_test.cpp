// Printers that fail or stop in the middle of a job, through the headless printer: every
// failed write is a printer error, and a printer that takes nothing keeps the job waiting
// with the keyboard live, until a key gives it up or the time-out reports it.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "printing/print_session.h"

namespace katalox::testing {
namespace {

constexpr std::string_view kPrinterError = "PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!";
constexpr std::string_view kQuestion = "ESCAPE TO ABORT OR ANY OTHER KEY TO CONTINUE !";

std::string ReportBoxRow(const PrintSession& s) {
  return TextAt(s.t.p, 3, 15, 46);
}

// The main screen's background where no box is, n cells of it.
std::string MainScreenShade(int n) {
  std::string shade;
  for (int i = 0; i < n; ++i) shade += "\u2591";
  return shade;
}

TEST(PrinterFaults, EveryFailedWriteIsAPrinterErrorAndTheMenuGoesOn) {
  for (const int error : {EPIPE, EIO, ENOSPC, ENXIO, ENODEV}) {
    SCOPED_TRACE(error);
    PrintSession s;
    s.AddNumbered(8);
    s.lpt.FailFromWrite(11, error);
    s.Keys({"1", "Enter", "H", "Enter"});
    s.t.dev.Then([&] { EXPECT_EQ(ReportBoxRow(s), kPrinterError); });
    s.RunMenu({"Space"});
    EXPECT_EQ(s.lpt.writes(), 11);
    EXPECT_FALSE(s.lpt.in_job());
  }
}

TEST(PrinterWaits, APrinterThatTakesNothingForTheTimeOutIsAPrinterError) {
  PrintSession s;
  s.t.m.config.lpt1_timeout_s = 5;
  // The next key comes long after the time-out, so that nothing answers the wait.
  s.t.dev.set_step_gap_ms(60000);
  s.AddNumbered(8);
  s.lpt.StallFromWrite(10);
  std::int64_t stalled_at = 0;
  s.lpt.OnWrite(9, [&] { stalled_at = s.t.m.device->NowMs(); });
  s.Keys({"1", "Enter", "H", "Enter"});
  s.t.dev.Then([&] {
    EXPECT_EQ(ReportBoxRow(s), kPrinterError);
    EXPECT_GE(s.t.m.device->NowMs() - stalled_at, 5000);
  });
  s.RunMenu({"Space"});
  EXPECT_EQ(s.lpt.jobs_abandoned(), 1);
  EXPECT_FALSE(s.lpt.in_job());
}

TEST(PrinterWaits, EscapeAtTheQuestionGivesUpTheTaggedReportAndKeepsTheTagsNotPrinted) {
  PrintSession s;
  s.AddNumbered(6);
  for (int i = 1; i <= 4; ++i) s.Tag(i);
  s.lpt.StallFromWrite(9);  // the second entry line
  s.Keys({"E", "Enter", "H", "Enter", "Esc"});
  s.t.dev.Then([&] {
    EXPECT_EQ(ReportBoxRow(s), MainScreenShade(46))
        << "no printer error: the report's boxes are closed";
  });
  s.RunMenu();
  EXPECT_EQ(s.lpt.jobs_abandoned(), 1);
  const Catalog& c = s.t.p.catalog;
  EXPECT_FALSE(c.At(1).Tagged());
  for (int i = 2; i <= 4; ++i) EXPECT_TRUE(c.At(i).Tagged()) << i;
  EXPECT_EQ(c.TaggedCount, 3);
  ASSERT_EQ(s.lpt.titles().size(), 1u);
  EXPECT_EQ(s.lpt.titles()[0], "katalox report selected files");
}

TEST(PrinterWaits, AnotherKeyAsksAndTheReportGoesOnOnceThePrinterTakesBytesAgain) {
  PrintSession quiet;
  quiet.AddNumbered(70);
  quiet.RunMenu({"1", "Enter", "H", "Enter"});

  PrintSession s;
  s.AddNumbered(70);
  s.lpt.StallFromWrite(20);
  s.Keys({"1", "Enter", "H", "Enter", "A"});
  s.t.dev.Then([&] {
    EXPECT_EQ(ReportBoxRow(s), kQuestion);
    s.lpt.Resume();
  });
  s.RunMenu();
  EXPECT_EQ(s.lpt.bytes(), quiet.lpt.bytes());
  EXPECT_EQ(s.lpt.jobs_abandoned(), 0);
  ASSERT_EQ(s.lpt.titles().size(), 1u);
  EXPECT_EQ(s.lpt.titles()[0], "katalox report 1 column");
}

// Disk 7 with two files; the label run's keys up to its action box.
void LabelOfDisk7(PrintSession& s) {
  s.Add(7, "A");
  s.Add(7, "B");
  s.Keys({"L", "7", "Enter", "Enter"});
}

TEST(PrinterWaits, EscapeGivesUpALabelOrTestPatternThatWaits) {
  struct Case {
    const char* action;  // T or P
    bool stall_end;      // the job waits as it is handed over (an lp that hangs)
    const char* title;
  };
  const Case cases[] = {
      {"T", false, "katalox label test pattern"},
      {"P", false, "katalox label 0007"},
      {"P", true, "katalox label 0007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + (c.stall_end ? " at the end" : " in a write"));
    PrintSession s;
    if (c.stall_end) {
      s.lpt.StallEnd();
    } else {
      s.lpt.StallFromWrite(2);
    }
    LabelOfDisk7(s);
    s.Keys({c.action, "x", "Esc"});  // x goes unheeded while the job waits
    s.t.dev.Then([&] {
      // No printer error: the test pattern's action box stays, the label's has closed.
      EXPECT_EQ(TextAt(s.t.p, 50, 16, 16),
                std::string(c.action) == "T" ? "    PRESS T TO T" : "E to Edit       ");
      EXPECT_FALSE(s.lpt.in_job());
    });
    if (std::string(c.action) == "T") s.Keys({"Esc"});
    s.RunMenu({"Esc"});
    EXPECT_EQ(s.lpt.jobs_abandoned(), 1);
    ASSERT_EQ(s.lpt.titles().size(), 1u);
    EXPECT_EQ(s.lpt.titles()[0], c.title);
  }
}

}  // namespace
}  // namespace katalox::testing
