#pragma once
// The column reports: the confirmation box with a sample of the layout, the page header,
// and the pages sent to the printer.

#include <cstdint>
#include <string>
#include <string_view>

#include "printing/print_screen.h"
#include "printing/report_lines.h"

namespace katalox {

// The five reports the print menu starts.  Each leaves the confirmation box and its shadow
// open; the print menu closes them.
void PrintOneColumnReport(PrintScreen& s);
void PrintTwoColumnReport(PrintScreen& s);
void PrintThreeColumnReport(PrintScreen& s);
void PrintSevenColumnReport(PrintScreen& s);
void PrintTaggedReport(PrintScreen& s);

// Opens the shadow and the light grey panel, shows the sample on its rows (after the count
// of selected files for the tagged report) and waits for Enter or Escape; returns 13 or 27.
std::uint8_t ConfirmPrint(PrintScreen& s, std::string_view sample, bool tagged_report = false);
// Asks for the text printed on every page; at most 40 characters.
std::string AskPageHeader(ScreenServices& ui);
// Prints the report of that kind, in the confirmation box that ConfirmPrint left open.
void PrintReport(PrintScreen& s, const ReportKind& kind);

}  // namespace katalox
