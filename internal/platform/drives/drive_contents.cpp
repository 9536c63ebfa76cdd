#include "platform/drive_contents.h"

#include "platform/dos_services.h"
#include "platform/drives/drive_map.h"
#include "platform/drives/drive_medium.h"
#include "platform/drives/fat_volume.h"

namespace katalox::platform {

int IdentifyDriveContents(Machine& m, char letter, DriveContents& contents) {
  contents = DriveContents::kUnknown;
  DriveHandle drive;
  if (const int rc = OpenDrive(m, letter, false, drive); rc != kFound) return rc;
  if (drive.directory) {
    contents = DriveContents::kHostFolder;
    return kFound;
  }
  DriveMedium medium;
  if (const int rc = IdentifyMedium(m, drive, medium); rc != kFound) {
    // An archival signature whose image fails its check: an image, but a damaged one.
    if (medium.kind == MediumKind::kArchival) contents = DriveContents::kArchival;
    return rc;
  }
  switch (medium.kind) {
    case MediumKind::kArchival:
      contents = DriveContents::kArchival;
      return kFound;
    case MediumKind::kCdRom:
      contents = DriveContents::kCdRom;
      return kFound;
    case MediumKind::kRaw:
      break;
  }
  // Raw sectors are FAT when their boot sector says so; anything else is no image we read.
  FatVolume volume;
  const int rc = OpenFatVolume(medium.source, volume);
  if (rc == kFound) contents = DriveContents::kFat;
  return rc == kReadFault ? rc : kFound;
}

}  // namespace katalox::platform
