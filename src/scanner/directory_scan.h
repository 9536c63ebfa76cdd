#pragma once
// Reading a drive's directory tree into the ScanList, and its volume label.

#include <string>
#include <string_view>

#include "config/settings.h"
#include "platform/machine.h"
#include "scanner/scan_list.h"

namespace katalox {

// Appends a line for every file below path (":\" or ":\SUB\", relative to ActiveDrive) to
// list, depth first, in directory order, until ScanCapacity lines are held.  The search takes
// the files of FileMask, and subdirectories when IncludeSubdirs is "Y"; its AttributeMask is
// left in settings.
void ReadDirectoryTree(platform::Machine& m, ScanList& list, Settings& settings,
                       std::string_view path);

// The label of drive (a letter), without the dot the search puts in; false and empty when
// there is none or the drive cannot be read.
bool ReadVolumeLabel(platform::Machine& m, char drive, std::string& label);

}  // namespace katalox
