#pragma once
// Turning the tagged scan lines into catalogue entries, and writing the disk number as the
// diskette's volume label.

#include <cstdint>
#include <span>
#include <string>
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
// Appends the entry of ScanList line i; false when the catalogue refused it.  Its comment is
// 40 spaces, or the text given (cut to the comment's 40 cells).
bool MakeScanEntry(const Scanner& scanner, Catalog& catalog, int i);
bool MakeScanEntry(const Scanner& scanner, Catalog& catalog, int i, std::string_view comment);
// Shows that the label is written, then writes it (WriteDiskNumberLabel) and makes it the
// volume the entries record.
void UpdateVolumeLabel(ScanScreen& s);
// Writes NextDiskNumber, padded to four digits, as the active drive's volume label, and
// returns that text, whether the medium took it or not.
std::string WriteDiskNumberLabel(platform::Machine& m, const Catalog& catalog,
                                 const Settings& settings);
// drive: 1 for A, 2 for B.  Creates the label, or renames the one there; its first 11
// characters form it.  An empty text removes the label; more than 13 characters writes
// nothing.  Failures are not reported.
void WriteVolumeLabel(platform::Machine& m, std::int16_t drive, std::string_view text,
                      std::span<std::uint8_t, platform::kExtendedFcbSize> buffer);

}  // namespace katalox
