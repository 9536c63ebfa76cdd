#pragma once
// Turning the tagged scan lines into catalogue entries, and writing the disk number as the
// diskette's volume label.

#include <cstdint>
#include <span>
#include <string_view>

#include "catalog/catalog.h"
#include "platform/dos_services.h"
#include "platform/machine.h"
#include "scanner/scan_screen.h"
#include "scanner/scanner.h"

namespace katalox {

// Sets done when lines were added; leaves it alone when nothing was tagged or nothing could
// be added (a full catalogue, or the last disk number already given out): then nothing
// changes, no label is written and the disk number stays.
void AddTaggedFiles(ScanScreen& s, bool& done);
// Appends the entry of ScanList line i; false when the catalogue refused it.
bool MakeScanEntry(const Scanner& scanner, Catalog& catalog, int i);
// Writes the next disk number as the active drive's label, which the entries then record.
void UpdateVolumeLabel(ScanScreen& s);
// drive: 1 for A, 2 for B.  Creates the label, or renames the one there; its first 11
// characters form it.  An empty text removes the label; more than 13 characters writes
// nothing.  Failures are not reported.
void WriteVolumeLabel(platform::Machine& m, std::int16_t drive, std::string_view text,
                      std::span<std::uint8_t, platform::kExtendedFcbSize> buffer);

}  // namespace katalox
