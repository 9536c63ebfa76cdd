#include "printing/label_output.h"

#include <algorithm>

#include "printing/escape_bytes.h"

namespace katalox {

namespace {

constexpr std::size_t kLabelNameLength = 12;

void Begin(platform::PrintJob& job, const LabelCodes& codes) {
  job.Write(codes.SubscriptOn);
  job.Write(codes.Spacing772);
}

void Finish(platform::PrintJob& job, const LabelCodes& codes) {
  job.Write(codes.Spacing18);
  job.Write(codes.SubscriptOff);
}

}  // namespace

LabelCodes LabelCodesFrom(const Settings& s) {
  return {EscapeBytes(s.SubscriptOnCode.view()), EscapeBytes(s.SubscriptOffCode.view()),
          EscapeBytes(s.Spacing772Code.view()), EscapeBytes(s.Spacing18Code.view())};
}

std::string LabelName(const CatalogEntry& entry) {
  const std::string_view listing = entry.Listing.view();
  return std::string(listing.substr(0, std::min(listing.size(), kLabelNameLength)));
}

void SendTestPattern(platform::PrintJob& job, const LabelCodes& codes) {
  Begin(job, codes);
  for (int n = 1; n <= kTestPatternLines; ++n) {
    job.WriteLine("| line " + std::to_string(n) + " of test          ");
  }
  Finish(job, codes);
}

void SendLabel(platform::PrintJob& job, const LabelCodes& codes,
               const std::vector<std::string>& names, int gap) {
  Begin(job, codes);
  for (std::size_t i = 0; i < names.size(); i += 2) {
    std::string line = names[i] + "  ";
    if (i + 1 < names.size()) line += names[i + 1];
    job.WriteLine(line);
  }
  Finish(job, codes);
  for (int i = 0; i < gap; ++i) job.WriteLine();
}

}  // namespace katalox
