/*
 * Builds the print job text of a disk label and of its alignment pattern. Begin and Finish bracket
 * both, so the pattern comes out in the same type and line spacing as a label.
 */
#include "printing/label_output.h"

#include <algorithm>

#include "printing/printable_text.h"

namespace katalox {

namespace {

constexpr std::size_t kLabelNameLength = 12;

void Begin(platform::PrintJob& job, const platform::PrinterCodes& codes) {
  job.Write(codes.subscript_on);
  job.Write(codes.spacing_7_72);
}

void Finish(platform::PrintJob& job, const platform::PrinterCodes& codes) {
  job.Write(codes.spacing_1_8);
  job.Write(codes.subscript_off);
}

}  // namespace

std::string LabelName(const CatalogEntry& entry) {
  const std::string_view listing = entry.Listing.view();
  return std::string(listing.substr(0, std::min(listing.size(), kLabelNameLength)));
}

void SendTestPattern(platform::PrintJob& job, const platform::PrinterCodes& codes) {
  Begin(job, codes);
  for (int n = 1; n <= kTestPatternLines; ++n) {
    job.WriteLine("| line " + std::to_string(n) + " of test          ");
  }
  Finish(job, codes);
}

void SendLabel(platform::PrintJob& job, const platform::PrinterCodes& codes,
               const std::vector<std::string>& names, int gap) {
  Begin(job, codes);
  // Three names give i = 0 and i = 2; the check on i + 1 leaves the third alone on its line.
  for (std::size_t i = 0; i < names.size(); i += 2) {
    std::string line = PrintableText(names[i]) + "  ";
    if (i + 1 < names.size()) line += PrintableText(names[i + 1]);
    job.WriteLine(line);
  }
  Finish(job, codes);
  // Fed after Finish, so the gap is counted in lines sent after the 1/8 spacing code, not the 7/72
  // one.
  for (int i = 0; i < gap; ++i) job.WriteLine();
}

}  // namespace katalox
