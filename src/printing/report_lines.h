#pragma once
// The texts of the column reports: the five kinds with their samples and headings, and the
// lines of each page, with the catalogue's text in them printable (PrintableText).  Pure, so
// that a page can be checked byte by byte.

#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalog.h"

namespace katalox {

inline constexpr int kReportLinesPerPage = 50;

struct ReportKind {
  int EntriesPerPage;  // 50, 100, 150 or 350: fifty lines of EntriesPerPage / 50 columns
  int ListingWidth;    // 30 (name, size, date), 20 (name, size) or 12 (name)
  bool WithComment;
  bool TaggedOnly;
  bool Condensed;             // printed in condensed type, with normal type again at its end
  std::string_view Sample;    // shown in the confirmation box
  std::string_view Headings;  // the column headings line of every page
  std::string_view Title;     // what the job is called where a print system shows it
};

extern const ReportKind kOneColumnReport;
extern const ReportKind kTwoColumnReport;
extern const ReportKind kThreeColumnReport;
extern const ReportKind kSevenColumnReport;
extern const ReportKind kTaggedReport;
inline constexpr std::string_view kNoTaggedSample =
    "       THERE ARE NO FILES TAGGED!!    YOU MUST TAG FILES IN EDIT";

// The disk number padded to four digits, a space, the first width characters of the
// ListingLine.
std::string ReportCell(const CatalogEntry& entry, int width);
// " DISK DATA REPORT PAGE n" and, when the number of pages is known, " of N".
std::string ReportPageLine(int page, std::optional<int> pages);
// Pages of an all-entries report of count entries: count / per page, rounded up.
int ReportPages(int count, int entries_per_page);
// Line r (1..50) of page p of an all-entries report: the entries e, e + 50, ... of that
// page, down the first column and then the next; nothing when the line has no entry.
std::optional<std::string> ReportLine(const Catalog& catalog, const ReportKind& kind, int page,
                                      int r);
// The line of one entry in the tagged-entries report: its cell, two spaces, its comment.
std::string TaggedReportLine(const CatalogEntry& entry, const ReportKind& kind);

}  // namespace katalox
