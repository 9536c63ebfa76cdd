#pragma once
// Drive letters to places on this machine, from devices.cfg: a directory, an image file or
// a block device, opened afresh for every use.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/disk_fault.h"
#include "platform/machine.h"

namespace katalox::platform {

// Where the letter points (relative paths taken from the machine's directory); A: and B:
// default to the floppy devices; nothing for an unmapped letter.
std::optional<std::filesystem::path> DrivePlace(const Machine& m, char letter);

// An opened drive; closes itself.
struct DriveHandle {
  int fd = -1;
  bool directory = false;
  std::uint64_t size = 0;  // image or device bytes
  bool writable = false;
  struct stat st {};                   // of the opened place
  DiskFault fault = DiskFault::kNone;  // why the open failed
  DriveHandle() = default;
  DriveHandle(const DriveHandle&) = delete;
  DriveHandle& operator=(const DriveHandle&) = delete;
  ~DriveHandle();
};

// 0, or 15 for a letter outside A..Z, 21 for a drive that is unmapped, missing or no
// directory, image or block device, 5 when it may not be opened, 30 for a read failure.
// With for_write the image is opened for writing; a write-protected one opens read-only
// (writable false).
int OpenDrive(const Machine& m, char letter, bool for_write, DriveHandle& drive);

}  // namespace katalox::platform
