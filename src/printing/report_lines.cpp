/*
 * Holds the layouts of the column reports and builds their text lines. ReportLine takes its column
 * count, cell width and comment from the ReportKind, while TaggedReportLine is handed one entry at
 * a time and uses only the width. Both build cells with ReportCell, and listing and comment text
 * goes through AppendPrintable, so no control byte from it reaches a line. Nothing is kept between
 * calls.
 */
#include "printing/report_lines.h"

#include <algorithm>

#include "catalog/text_padding.h"
#include "printing/printable_text.h"

namespace katalox {

namespace {

constexpr std::string_view kOneColumnSample =
    "       # NAME.EXT  SIZE  MM/DD/YY        COMMENT***********************";
constexpr std::string_view kOneColumnHeadings =
    "DISK FILENAME.EXT    SIZE      DATE  "
    "COMMENTS   ";

}  // namespace

const ReportKind kOneColumnReport{
    .EntriesPerPage = 50,
    .ListingWidth = 30,
    .WithComment = true,
    .TaggedOnly = false,
    .Condensed = false,
    .Sample = kOneColumnSample,
    .Headings = kOneColumnHeadings,
    .Title = "katalox report 1 column",
};
const ReportKind kTwoColumnReport{
    .EntriesPerPage = 100,
    .ListingWidth = 30,
    .WithComment = false,
    .TaggedOnly = false,
    .Condensed = false,
    .Sample = "       # NAME.EXT  SIZE  MM/DD/YY        # NAME.EXT  SIZE  MM/DD/YY   ",
    .Headings =
        "DISK FILENAME.EXT    SIZE    DATE    "
        "DISK FILENAME.EXT    SIZE    DATE",
    .Title = "katalox report 2 columns",
};
const ReportKind kThreeColumnReport{
    .EntriesPerPage = 150,
    .ListingWidth = 20,
    .WithComment = false,
    .TaggedOnly = false,
    .Condensed = false,
    .Sample = "# NAME.EXT  SIZE          # NAME.EXT  SIZE           # NAME.EXT  SIZE",
    .Headings =
        "DISK FILENAME.EXT    SIZE  "
        "DISK FILENAME.EXT    SIZE  DISK FILENAME.EXT    SIZE",
    .Title = "katalox report 3 columns",
};
const ReportKind kSevenColumnReport{
    .EntriesPerPage = 350,
    .ListingWidth = 12,
    .WithComment = false,
    .TaggedOnly = false,
    .Condensed = true,
    .Sample = "#NAME.EXT  #NAME.EXT  #NAME.EXT  #NAME.EXT  #NAME.EXT  #NAME.EXT #NAME.EXT ",
    .Headings =
        "DISK FILENAME.EXT  DISK FILENAME.EXT  "
        "DISK FILENAME.EXT  DISK FILENAME.EXT  DISK FILENAME.EXT  "
        "DISK FILENAME.EXT  DISK FILENAME.EXT",
    .Title = "katalox report 7 columns",
};
const ReportKind kTaggedReport{
    .EntriesPerPage = 50,
    .ListingWidth = 30,
    .WithComment = true,
    .TaggedOnly = true,
    .Condensed = false,
    .Sample = kOneColumnSample,
    .Headings = kOneColumnHeadings,
    .Title = "katalox report selected files",
};

std::string ReportCell(const CatalogEntry& entry, int width) {
  std::string cell = DiskNumberText(entry.DiskNumber);
  cell += ' ';
  const std::string_view listing = entry.Listing.view();
  // The cut comes before the replacement; as that is byte for byte, a cell never exceeds its
  // width.
  AppendPrintable(cell, listing.substr(0, std::min<std::size_t>(listing.size(), width)));
  return cell;
}

std::string ReportPageLine(int page, std::optional<int> pages) {
  std::string line = " DISK DATA REPORT PAGE " + std::to_string(page);
  if (pages) line += " of " + std::to_string(*pages);
  return line;
}

int ReportPages(int count, int entries_per_page) {
  // Adding one less than a page rounds up: 101 entries at 100 a page give 200 / 100 = 2, and an
  // empty catalogue gives 0.
  return (count + entries_per_page - 1) / entries_per_page;
}

std::optional<std::string> ReportLine(const Catalog& catalog, const ReportKind& kind, int page,
                                      int r) {
  const int count = catalog.EntryCount();
  // Entries count from 1. With two columns, page 2 and r = 3 give first = 103 and last = 200 at
  // most, so the line holds entries 103 and 153.
  const int first = (page - 1) * kind.EntriesPerPage + r;
  if (first > count) return std::nullopt;
  const int last = std::min(count, page * kind.EntriesPerPage);
  std::string line;
  // Only a starting size: a full seven-column line takes 7 * 17 + 6 * 2 = 131 characters.
  line.reserve(96);
  for (int e = first; e <= last; e += kReportLinesPerPage) {
    if (e != first) line += "  ";
    line += ReportCell(catalog.At(e), kind.ListingWidth);
  }
  if (kind.WithComment) {
    line += "  ";
    // Only the first entry's comment is added, which suits the kinds with comments: at 50 entries
    // a page, each line has one entry.
    AppendPrintable(line, catalog.At(first).Comment.view());
  }
  return line;
}

std::string TaggedReportLine(const CatalogEntry& entry, const ReportKind& kind) {
  std::string line = ReportCell(entry, kind.ListingWidth);
  line += "  ";
  AppendPrintable(line, entry.Comment.view());
  return line;
}

}  // namespace katalox
