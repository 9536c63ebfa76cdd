#pragma once
// Turning the tagged scan lines into catalogue entries, and writing the disk number as the
// diskette's volume label.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dos_services.h"

namespace katalox {

struct Program;

// Sets done when lines were added; leaves it alone when nothing was tagged or nothing could
// be added (a full catalogue, or the last disk number already given out): then nothing
// changes, no label is written and the disk number stays.
void AddTaggedFiles(Program& p, bool& done);
// Appends the entry of ScanList line i; false when the catalogue refused it.
bool MakeScanEntry(Program& p, int i);
void UpdateVolumeLabel(Program& p);
// drive: 1 for A, 2 for B.  Creates the label, or renames the one there; its first 11
// characters form it.  An empty text removes the label; more than 13 characters writes
// nothing.  Failures are not reported.
void WriteVolumeLabel(Program& p, std::int16_t drive, std::string_view text,
                      std::span<std::uint8_t, platform::kExtendedFcbSize> buffer);

}  // namespace katalox
