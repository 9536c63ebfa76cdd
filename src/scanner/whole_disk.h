#pragma once
// A whole disk added without a screen, as the scan screen adds it after Tag All and Enter:
// every file its scan reads becomes an entry of the next disk number.  For katalox --add,
// which tells an unreadable disk and a full catalogue apart itself, before it adds.

#include <string_view>

#include "catalog/catalog.h"
#include "config/settings.h"
#include "platform/machine.h"
#include "scanner/scanner.h"

namespace katalox {

// Reads the active drive's tree from StartPath into the scanner's list, as the scan screen
// reads it; the number of lines.  When none, platform::LastSearchFault says why.
int ReadWholeDisk(platform::Machine& m, Scanner& scanner, Settings& settings);

// Appends every line read as an entry of NextDiskNumber with comment and the drive's volume
// label, then moves NextDiskNumber on.  With write_label the disk number is first written as
// the label, as the scan screen writes it, and recorded whether the medium took it or not
// (a read-only image does not); the result says whether it did.  The caller has seen to it
// that the catalogue has room and the number is free.
bool AddWholeDisk(platform::Machine& m, Scanner& scanner, Catalog& catalog,
                  const Settings& settings, bool write_label, std::string_view comment);

}  // namespace katalox
