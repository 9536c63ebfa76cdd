#pragma once
// Reading a drive's directory tree into the ScanList, and its volume label.

#include <string>
#include <string_view>

namespace katalox {

struct Program;

// Appends a line for every file below path (":\" or ":\SUB\", relative to ActiveDrive) to
// p.scan, depth first, in directory order, until ScanCapacity lines are held.
void ReadDirectoryTree(Program& p, std::string_view path);

// The label of drive (a letter), without the dot the search puts in; false and empty when
// there is none or the drive cannot be read.
bool ReadVolumeLabel(Program& p, char drive, std::string& label);

}  // namespace katalox
