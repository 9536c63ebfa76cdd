#pragma once
// Turning the tagged scan lines into catalogue entries, and writing the disk number as the
// diskette's volume label.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_services.h"

namespace katalox {

struct Program;

// Sets done when lines were added; leaves it alone when nothing was tagged or nothing could
// be added (a full catalogue, or the last disk number already given out): then nothing
// changes, no label is written and the disk number stays.
void AddTaggedFiles(Program& p, bool& done);
// Appends the entry of ScanList line i; false when the catalogue refused it.  Its comment is
// 40 spaces, or the text given (cut to the comment's 40 cells).
bool MakeScanEntry(Program& p, int i);
bool MakeScanEntry(Program& p, int i, std::string_view comment);
// Shows that the label is written, then writes it (WriteDiskNumberLabel) and makes it the
// volume the entries record.
void UpdateVolumeLabel(Program& p);
// Writes NextDiskNumber, padded to four digits, as the active drive's volume label, and
// returns that text, whether the medium took it or not.
std::string WriteDiskNumberLabel(Program& p);
// drive: 1 for A, 2 for B.  Creates the label, or renames the one there; its first 11
// characters form it.  An empty text removes the label; more than 13 characters writes
// nothing.  Failures are not reported.
void WriteVolumeLabel(Program& p, std::int16_t drive, std::string_view text,
                      std::span<std::uint8_t, platform::kExtendedFcbSize> buffer);

}  // namespace katalox
