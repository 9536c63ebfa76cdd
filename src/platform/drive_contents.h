#pragma once
// What a drive letter's place holds, told by its content as a directory search reads it:
// for a command that must tell the disk images it can read from other files before it
// searches them.

#include "platform/disk_fault.h"
#include "platform/machine.h"

namespace katalox::platform {

enum class DriveContents {
  kUnknown,     // a file in no format katalox reads
  kHostFolder,  // a directory of the host
  kFat,         // a FAT file system: a raw image or a block device
  kArchival,    // an archival diskette image (read-only)
  kCdRom,       // an ISO 9660 image (read-only)
};

// kNone with contents set, or why the place cannot be read, as a search would say it; a
// damaged image is one of its kind (an archival image that fails its check, a FAT boot
// sector of the disk operating system whose numbers contradict each other).
DiskFault IdentifyDriveContents(Machine& m, char letter, DriveContents& contents);

}  // namespace katalox::platform
