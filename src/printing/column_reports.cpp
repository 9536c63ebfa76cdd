#include "printing/column_reports.h"

#include <string>
#include <vector>

#include "devices/text_windows.h"
#include "platform/printer.h"
#include "platform/text_layer.h"
#include "printing/print_screen.h"
#include "printing/printable_text.h"
#include "printing/printer_codes.h"
#include "printing/printer_error.h"
#include "screen/beep.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/glyphs.h"
#include "screen/input.h"
#include "screen/key_codes.h"
#include "screen/scroll.h"
#include "screen/wait_key.h"

namespace katalox {

namespace {

constexpr std::uint8_t kShadowAttr = Attr(kBlack, kBlack);
constexpr std::uint8_t kPanelAttr = Attr(kLightGray, kLightGray);
constexpr std::uint8_t kPanelTextAttr = Attr(kBlack, kLightGray);
constexpr std::uint8_t kPanelRedAttr = Attr(kRed, kLightGray);
constexpr std::uint8_t kHeaderAttr = Attr(kCyan, kCyan);
constexpr std::uint8_t kHeaderTextAttr = Attr(kBlack, kCyan);
constexpr std::size_t kPageHeaderMax = 40;
constexpr int kLineInputMax = 127;

// Enter or Escape, from the keyboard or, with a mouse, a left or right click (pressed and
// released; a key typed meanwhile wins).  Extended keys are ignored, as every other key.
std::uint8_t WaitEnterOrEscape(ScreenServices& ui) {
  for (;;) {
    Input in = NextInput(ui, kClicksAnywhere);
    if (in.IsClick() && KeyWaiting(ui)) in = ReadKeyInput(ui);
    if (in.IsClick()) return in.button == kLeftButton ? kEnter : kEscape;
    if (in.IsKey() && (in.code == kEnter || in.code == kEscape)) return in.code;
  }
}

void OpenShadowedBox(ScreenServices& ui, int x1, int y1, int x2, int y2, std::uint8_t attr) {
  platform::Machine& m = ui.m();
  OpenBox(ui, x1 + 2, y1 + 1, x2 + 2, y2 + 1, "", kShadowAttr, kShadowAttr);
  FillWindow(m, kFullBlock, kShadowAttr);
  OpenBox(ui, x1, y1, x2, y2, "", attr, attr);
  FillWindow(m, kFullBlock, attr);
}

// The question a key brings up while a report prints, answered by that key; false for
// Escape.
bool AskToGoOn(ScreenServices& ui) {
  platform::Machine& m = ui.m();
  platform::ClearWindow(m);
  platform::WriteText(m, "ESCAPE TO ABORT OR ANY OTHER KEY TO CONTINUE !");
  WaitKey(ui);
  return ui.boxes.LastKey != kEscape;
}

void RunReport(PrintScreen& s, const ReportKind& kind) {
  if (ConfirmPrint(s, kind.Sample) == kEnter) PrintReport(s, kind);
}

// The pages of a report, to the job; false when the user stopped it or the printer failed
// (job.error() tells which).
class ReportPrinter {
 public:
  ReportPrinter(PrintScreen& s, const ReportKind& kind, platform::PrintJob& job,
                const platform::PrinterCodes& codes, const std::string& header)
      : s_(s), kind_(kind), job_(job), codes_(codes), header_(header) {}

  bool PageTop(int page, std::optional<int> pages) {
    return job_.WriteLine(ReportPageLine(page, pages)) && job_.WriteLine() &&
           job_.WriteLine(header_) && job_.WriteLine() && job_.WriteLine(kind_.Headings) &&
           job_.WriteLine();
  }

  // Looks for a key before a line goes out; false when the user chose to stop, after the
  // page has been ejected.
  bool GoOn() {
    if (!platform::KeyWaitingNow(s_.ui.m())) return true;
    if (AskToGoOn(s_.ui)) return true;
    if (kind_.Condensed) job_.WriteLine(codes_.normal);
    job_.FormFeed();
    return false;
  }

  bool AllEntries() {
    const int pages = ReportPages(s_.catalog.EntryCount(), kind_.EntriesPerPage);
    for (int page = 1; page <= pages; ++page) {
      if (!PageTop(page, pages)) return false;
      for (int r = 1; r <= kReportLinesPerPage; ++r) {
        const std::optional<std::string> line = ReportLine(s_.catalog, kind_, page, r);
        if (!line) break;
        if (!GoOn() || !job_.WriteLine(*line)) return false;
      }
      if (!job_.FormFeed()) return false;
    }
    return true;
  }

  bool TaggedEntries() {
    Catalog& catalog = s_.catalog;
    int index = 1;
    int page = 1;
    do {
      if (!PageTop(page, std::nullopt)) return false;
      for (int lines = 0; lines < kReportLinesPerPage && index <= catalog.EntryCount(); ++index) {
        CatalogEntry& entry = catalog.At(index);
        std::optional<std::string> line;
        if (entry.Tagged()) line = TaggedReportLine(entry, kind_);
        if (!GoOn()) return false;
        if (!line) continue;
        if (!job_.WriteLine(*line)) return false;
        // Only a line that reached the printer loses its tag: what was not printed stays
        // selected for the next try.
        entry.SetTagMark(' ');
        --catalog.TaggedCount;
        untagged_.push_back(index);
        ++lines;
      }
      if (!job_.FormFeed()) return false;
      ++page;
    } while (index <= catalog.EntryCount());
    return true;
  }

  // Tags again what the report untagged: a job that fails as it is handed over (lp
  // refusing it) has printed none of its lines.
  void Retag() {
    for (int index : untagged_) {
      s_.catalog.At(index).SetTagMark('#');
      ++s_.catalog.TaggedCount;
    }
    untagged_.clear();
  }

 private:
  PrintScreen& s_;
  const ReportKind& kind_;
  platform::PrintJob& job_;
  const platform::PrinterCodes& codes_;
  const std::string& header_;
  std::vector<int> untagged_;
};

}  // namespace

void PrintOneColumnReport(PrintScreen& s) {
  RunReport(s, kOneColumnReport);
}
void PrintTwoColumnReport(PrintScreen& s) {
  RunReport(s, kTwoColumnReport);
}
void PrintThreeColumnReport(PrintScreen& s) {
  RunReport(s, kThreeColumnReport);
}
void PrintSevenColumnReport(PrintScreen& s) {
  RunReport(s, kSevenColumnReport);
}

void PrintTaggedReport(PrintScreen& s) {
  if (s.catalog.TaggedCount <= 0) {
    ConfirmPrint(s, kNoTaggedSample, true);
    return;
  }
  if (ConfirmPrint(s, kTaggedReport.Sample, true) == kEnter) PrintReport(s, kTaggedReport);
}

std::uint8_t ConfirmPrint(PrintScreen& s, std::string_view sample, bool tagged_report) {
  platform::Machine& m = s.ui.m();
  const int x = s.ui.layout.ListExtraRows;
  OpenShadowedBox(s.ui, 2, 14, 77, 22 + x, kPanelAttr);
  platform::SetTextAttr(m, kPanelTextAttr);
  int row = 1;
  if (tagged_report && s.catalog.TaggedCount > 0) {
    platform::GoToXY(m, 1, 1);
    platform::WriteText(
        m, "     THERE ARE " + std::to_string(s.catalog.TaggedCount) + " FILES SELECTED TO PRINT");
    row = 2;
  }
  for (; row <= 6 + x; ++row) {
    platform::GoToXY(m, 1, row);
    platform::WriteText(m, sample);
  }
  platform::GoToXY(m, 19, 7 + x);
  platform::SetTextAttr(m, kPanelRedAttr);
  // Red stays the colour of the messages the report writes in this box.
  platform::WriteText(m, "ENTER TO PRINT>>>>>>>>> ESCAPE TO ABORT");
  return WaitEnterOrEscape(s.ui);
}

std::string AskPageHeader(ScreenServices& ui) {
  platform::Machine& m = ui.m();
  const int x = ui.layout.ListExtraRows;
  OpenShadowedBox(ui, 6, 17, 73, 20 + x, kHeaderAttr);
  platform::SetTextAttr(m, kHeaderTextAttr);
  platform::ClearWindow(m);
  platform::WriteLine(m, "Enter PAGE HEADER TEXT FOR REPORT.");
  CursorOn(ui);
  std::string header = platform::ReadLine(m, kLineInputMax);
  if (header.size() > kPageHeaderMax) header.resize(kPageHeaderMax);
  CursorOff(ui);
  CloseBox(ui);
  CloseBox(ui);
  return header;
}

void PrintReport(PrintScreen& s, const ReportKind& kind) {
  platform::Machine& m = s.ui.m();
  if (s.catalog.EntryCount() <= 0) {
    platform::ClearWindow(m);
    platform::WriteLine(m);
    platform::WriteText(m, "DATABASE IS EMPTY !!! PRESS ANY KEY TO CONTINUE.");
    s.ui.boxes.LastKey = ReadKeyInput(s.ui).code;
    return;
  }
  const platform::PrinterCodes codes = PrinterCodesOf(s.settings);
  // A key while the printer keeps the report waiting asks the same question as one
  // between lines; Escape there gives the job up at once, the page unejected, since the
  // printer takes nothing.
  platform::PrintJob job(m, codes, kind.Title, [&s] { return AskToGoOn(s.ui); });
  if (!job.Write(codes.normal)) {
    if (!job.abandoned()) ShowPrinterError(s.ui, job.fault());
    return;
  }
  const std::string header = PrintableText(AskPageHeader(s.ui));
  bool done = true;
  if (kind.Condensed) done = job.Write(codes.condensed);
  ReportPrinter printer(s, kind, job, codes, header);
  if (done) done = kind.TaggedOnly ? printer.TaggedEntries() : printer.AllEntries();
  if (done) job.Write(codes.normal);
  const bool passed_on = job.error() == 0;
  // A printer that fails in the middle ends the report with the same message as one that
  // was not ready, rather than printing on into nothing.
  if (!job.End()) {
    if (passed_on) printer.Retag();
    if (!job.abandoned()) ShowPrinterError(s.ui, job.fault());
  }
}

}  // namespace katalox
