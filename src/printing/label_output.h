#pragma once
// What goes to the printer for a disk label and for the test pattern that aligns it.

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "platform/printer.h"

namespace katalox {

inline constexpr int kLabelMaxFiles = 36;
inline constexpr int kTestPatternLines = 18;

// A file's name on the label: the first 12 characters of its ListingLine.
std::string LabelName(const CatalogEntry& entry);

// Small type, narrow spacing, 18 numbered lines, the spacing and type back; no feed after.
void SendTestPattern(platform::PrintJob& job, const platform::PrinterCodes& codes);
// The names two to a line ("NAME1  NAME2", or "NAME1  " alone on the last line), each made
// printable (PrintableText), between the same sequences, then gap empty lines to carry the
// paper to the next label.
void SendLabel(platform::PrintJob& job, const platform::PrinterCodes& codes,
               const std::vector<std::string>& names, int gap);

}  // namespace katalox
