#include "platform/drive_contents.h"

#include <sys/stat.h>

#include "platform/dos_services.h"
#include "platform/drives/drive_map.h"
#include "platform/drives/drive_medium.h"
#include "platform/drives/fat_volume.h"

namespace katalox::platform {

namespace {

DiskFault Damaged(const DriveHandle& drive) {
  return S_ISREG(drive.st.st_mode) ? DiskFault::kDamagedImage : DiskFault::kDamagedDiskette;
}

}  // namespace

DiskFault IdentifyDriveContents(Machine& m, char letter, DriveContents& contents) {
  contents = DriveContents::kUnknown;
  DriveHandle drive;
  if (OpenDrive(m, letter, false, drive) != kFound) return drive.fault;
  if (drive.directory) {
    contents = DriveContents::kHostFolder;
    return DiskFault::kNone;
  }
  DriveMedium medium;
  if (const int rc = IdentifyMedium(m, drive, medium); rc != kFound) {
    if (rc == kReadFault) return DiskFault::kReadFault;
    // An archival signature whose image fails its check: an image, but a damaged one.
    contents = DriveContents::kArchival;
    return Damaged(drive);
  }
  switch (medium.kind) {
    case MediumKind::kArchival:
      contents = DriveContents::kArchival;
      return DiskFault::kNone;
    case MediumKind::kCdRom:
      contents = DriveContents::kCdRom;
      return DiskFault::kNone;
    case MediumKind::kRaw:
      break;
  }
  // Raw sectors are FAT when their boot sector says so; anything else is no image we read.
  FatVolume volume;
  switch (OpenFatVolume(medium.source, volume)) {
    case kFound:
      contents = DriveContents::kFat;
      return DiskFault::kNone;
    case kGeneralFailure:
      contents = DriveContents::kFat;
      return Damaged(drive);
    case kReadFault:
      return DiskFault::kReadFault;
    default:
      return DiskFault::kNone;
  }
}

}  // namespace katalox::platform
