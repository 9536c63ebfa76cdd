#pragma once
// What an opened image drive holds, told from the file's first bytes, never its name: a raw
// sector image (or a block device), an archival diskette image, or a CD-ROM image.

#include "platform/drives/block_source.h"
#include "platform/drives/drive_map.h"
#include "platform/machine.h"

namespace katalox::platform {

enum class MediumKind { kRaw, kArchival, kCdRom };

struct DriveMedium {
  MediumKind kind = MediumKind::kRaw;
  BlockSource source;  // the sectors of a raw or archival image
};

// drive: an open image or device (not a directory).  An archival image is opened through
// the machine's cache of the last one.  0, or an error code for one that cannot be read.
int IdentifyMedium(Machine& m, const DriveHandle& drive, DriveMedium& out);

// Archival and CD-ROM images are read-only media, whatever the file's permissions.
inline bool WriteProtectedMedium(MediumKind kind) {
  return kind != MediumKind::kRaw;
}

}  // namespace katalox::platform
