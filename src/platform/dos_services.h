#pragma once
// The disk operating system's directory search and volume-label services over the drive
// letters of devices.cfg.  Failures come back as the old error codes, never as a prompt.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace katalox::platform {

// Error codes of the directory search.
inline constexpr int kFound = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kDriveNotReady = 21;
inline constexpr int kUnknownMedia = 26;  // the medium holds no FAT file system
inline constexpr int kReadFault = 30;
inline constexpr int kGeneralFailure = 31;  // a damaged file system
// Not the old system's: a medium read through a module of the platform that is not
// installed, or that is there but cannot be loaded.
inline constexpr int kNoMediumModule = 0x100;
inline constexpr int kMediumModuleUnusable = 0x101;

// Attribute bits of a directory entry.
inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrVolume = 0x08;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;

// One directory entry as the search delivers it.
struct FoundEntry {
  std::string name;  // "NAME.EXT"; a label as "LABELNAM.E" (8 + "." + rest)
  std::uint8_t attr = 0;
  std::uint32_t size = 0;
  std::uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
  std::uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
  // A date the packed fields cannot hold (a CD-ROM's before 1980): date and time are
  // left blank, not shown as 0.
  bool undated = false;
  // Which directory a directory entry leads to (its first cluster on a FAT volume; device
  // and inode on the host), so that a walk can tell one it has been through already.
  std::uint64_t device = 0;  // as in FoundEntry
  std::uint64_t node = 0;
};

struct SearchRec {
  std::string name;
  std::uint8_t attr = 0;
  std::uint32_t size = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  bool undated = false;      // as in FoundEntry
  std::uint64_t device = 0;  // as in FoundEntry
  std::uint64_t node = 0;
  // The search's own state: the matching entries of the directory as FindFirst saw it.
  std::vector<FoundEntry> pending;
  std::size_t next = 0;
};

// pattern: "A:\SUB\*.*" (a drive letter, a path, a name with '?' and '*').  attr: the old
// search attribute.  Returns 0 and fills rec with the first match, or an error code:
// 2 nothing matches, 3 path not found, 15 invalid drive, 21 drive not ready, 26 no FAT file
// system, 30/31 read failures and damaged file systems.
int FindFirst(Machine& m, std::string_view pattern, int attr, SearchRec& rec);
// Returns 0 with the next match, or 18 when there are no more.
int FindNext(Machine& m, SearchRec& rec);

// Why the last FindFirst failed: kNone when it found something, or only nothing to match.
DiskFault LastSearchFault(const Machine& m);

// Size of an extended file control block.
inline constexpr std::size_t kExtendedFcbSize = 44;

// Where the rename service takes the new name in an extended block.
inline constexpr std::size_t kFcbNewNameOffset = 24;

// The control-block create, rename and delete services, for volume labels: an extended
// block (byte 0 = 255) with attribute 8, drive at byte 7 (0 default, 1 A, ...), the 11-byte
// name at byte 8 ('?' wildcards for rename and delete), for rename the new name at byte 24.
// Create fails where a label exists; rename changes the label in place, so that the volume
// is never without one.  0 success, 255 failure.
std::uint8_t FcbCreate(Machine& m, std::span<const std::uint8_t, kExtendedFcbSize> fcb);
std::uint8_t FcbRename(Machine& m, std::span<const std::uint8_t, kExtendedFcbSize> fcb);
std::uint8_t FcbDelete(Machine& m, std::span<const std::uint8_t, kExtendedFcbSize> fcb);

// The disk transfer address.
std::uint8_t* GetTransferAddress(const Machine& m);
void SetTransferAddress(Machine& m, std::uint8_t* address);

// The letter whose mapped directory holds the machine's current directory, otherwise 'C'.
char DefaultDriveLetter(const Machine& m);

}  // namespace katalox::platform
