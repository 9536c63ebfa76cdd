#pragma once
// What a drive letter's place holds, told by its content as a directory search reads it:
// for a command that must tell the disk images it can read from other files before it
// searches them.

#include "platform/machine.h"

namespace katalox::platform {

enum class DriveContents {
  kUnknown,     // a file in no format katalox reads
  kHostFolder,  // a directory of the host
  kFat,         // a FAT file system: a raw image or a block device
  kArchival,    // an archival diskette image (read-only)
  kCdRom,       // an ISO 9660 image (read-only)
};

// 0 with contents set, or the error code a search of the drive would give (21 nothing
// there, 5 not allowed, 30 a read failure, 31 an archival image that is damaged).
int IdentifyDriveContents(Machine& m, char letter, DriveContents& contents);

}  // namespace katalox::platform
