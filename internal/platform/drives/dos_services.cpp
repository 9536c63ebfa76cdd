/*
 * Answers the old system's file searches and volume label calls on whichever medium a drive letter
 * stands for. FindFirst parses the pattern, opens the drive, picks the host directory, CD-ROM or
 * FAT search by what the medium turns out to be, and gathers the matches in the caller's
 * SearchRec; FindNext then hands them out from there without touching the drive again. The cause
 * of a failed search stays in the Machine until the next FindFirst. The FCB label calls check the
 * block before they open the drive for writing.
 */
#include "platform/dos_services.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "common/ascii_case.h"
#include "platform/drives/block_source.h"
#include "platform/drives/cdrom_image.h"
#include "platform/drives/drive_map.h"
#include "platform/drives/drive_medium.h"
#include "platform/drives/fat_label.h"
#include "platform/drives/fat_names.h"
#include "platform/drives/fat_search.h"
#include "platform/drives/host_directory.h"

namespace katalox::platform {
namespace {

constexpr std::uint8_t kFcbFail = 255;

// The views point into the text given to ParsePattern, which must outlive them.
struct ParsedPattern {
  char drive = 0;
  std::vector<std::string_view> components;
  std::string_view name;
};

// "A:\SUB\*.*" -> drive A, components {SUB}, name "*.*".  Both slashes separate.
ParsedPattern ParsePattern(const Machine& m, std::string_view pattern) {
  ParsedPattern p;
  if (pattern.size() >= 2 && pattern[1] == ':') {
    p.drive = pattern[0];
    pattern.remove_prefix(2);
  } else {
    p.drive = DefaultDriveLetter(m);
  }
  p.components.reserve(static_cast<std::size_t>(
      std::count_if(pattern.begin(), pattern.end(), [](char c) { return c == '\\' || c == '/'; })));
  // What follows the last slash is the name, empty when the pattern ends in one. A leading slash
  // leaves an empty first component, which the CD-ROM walk skips.
  while (true) {
    const std::size_t cut = pattern.find_first_of("\\/");
    if (cut == std::string_view::npos) break;
    p.components.push_back(pattern.substr(0, cut));
    pattern.remove_prefix(cut + 1);
  }
  p.name = pattern;
  return p;
}

// Needs next below pending.size(): FindNext checks it, and FindFirst relies on a search returning
// kFound only with at least one entry.
void Deliver(SearchRec& rec) {
  const FoundEntry& f = rec.pending[rec.next++];
  rec.name = f.name;
  rec.attr = f.attr;
  rec.size = f.size;
  rec.time = f.time;
  rec.date = f.date;
  rec.undated = f.undated;
  rec.device = f.device;
  rec.node = f.node;
}

// 0 means the default drive and 1 to 26 mean A to Z, so 3 gives 'A' + 3 - 1 = 'C'. A larger number
// gives 0, which OpenDrive refuses.
char FcbDrive(const Machine& m, std::uint8_t number) {
  if (number == 0) return DefaultDriveLetter(m);
  if (number > 26) return 0;
  return static_cast<char>('A' + number - 1);
}

// The 0xFF prefix puts the attribute at byte 6, the drive number at byte 7 and the name at byte 8.
// The attribute must be the volume bit alone.
bool ExtendedLabelBlock(std::span<const std::uint8_t, kExtendedFcbSize> fcb) {
  return fcb[0] == 0xFF && fcb[6] == kAttrVolume;
}

// The 11-byte name at offset at (8, or the rename's new name), upper-cased.
Name11 FcbName(std::span<const std::uint8_t, kExtendedFcbSize> fcb, std::size_t at = 8) {
  Name11 name;
  for (std::size_t i = 0; i < 11; ++i) {
    name[i] = ToUpperAscii(fcb[at + i]);
  }
  return name;
}

// A label fsck.fat accepts, as the disk numbers always are.
bool ValidLabel(const Name11& label) {
  return label[0] != ' ' && std::all_of(label.begin(), label.end(), LabelCharacterValid);
}

// The FAT medium of the block's drive, opened for a label write.  A host directory has no
// label to write; a write-protected medium and the read-only image formats refuse.
bool OpenLabelMedium(Machine& m, std::span<const std::uint8_t, kExtendedFcbSize> fcb,
                     DriveHandle& drive, DriveMedium& medium) {
  if (OpenDrive(m, FcbDrive(m, fcb[7]), true, drive) != kFound) return false;
  // OpenDrive also succeeds when it could open the place only for reading, so writable has to be
  // tested apart from its result.
  if (drive.directory || !drive.writable) return false;
  return IdentifyMedium(m, drive, medium) == kFound && !WriteProtectedMedium(medium.kind);
}

// Why a search of an opened drive failed with rc.
DiskFault FaultOf(int rc, const DriveHandle& drive, MediumKind kind) {
  constexpr std::uint64_t kSector = 512;
  // OpenDrive leaves st unfilled for a directory, so that case is ruled out before the mode is
  // looked at.
  const bool image_file = !drive.directory && S_ISREG(drive.st.st_mode);
  switch (rc) {
    case kFound:
    case kFileNotFound:
    case kNoMoreFiles:
      return DiskFault::kNone;
    case kPathNotFound:
      return DiskFault::kPathNotFound;
    case kAccessDenied:
      return DiskFault::kNoPermission;
    case kDriveNotReady:
      return DiskFault::kNotReady;
    case kUnknownMedia:
      // A raw image holds whole sectors: a file in no archival format that does not is in
      // some format katalox does not know, not a diskette of another system.
      if (kind == MediumKind::kRaw && image_file &&
          (drive.size < kSector || drive.size % kSector != 0))
        return DiskFault::kUnknownFormat;
      // A raw image of 1474560 bytes is 2880 whole sectors and ends here; one of 1000 bytes leaves
      // 488 over and was caught above.
      return DiskFault::kNotDos;
    case kReadFault:
      return DiskFault::kReadFault;
    case kNoMediumModule:
      return DiskFault::kNoImageModule;
    case kMediumModuleUnusable:
      return DiskFault::kImageModuleUnusable;
    default:
      if (drive.directory) return DiskFault::kReadFault;
      return image_file ? DiskFault::kDamagedImage : DiskFault::kDamagedDiskette;
  }
}

// The drive closes on return, so the whole result must be in rec.pending by then.
int SearchDrive(Machine& m, const ParsedPattern& p, int attr, SearchRec& rec, DiskFault& fault) {
  DriveHandle drive;
  if (const int rc = OpenDrive(m, p.drive, false, drive); rc != kFound) {
    // The handle's fault is finer than rc: a missing mapped place and an absent floppy device both
    // return kDriveNotReady.
    fault = drive.fault;
    return rc;
  }
  int rc;
  DriveMedium medium;
  if (drive.directory) {
    rc = SearchHostDirectory(drive.fd, p.components, p.name, attr, rec.pending);
  } else {
    rc = IdentifyMedium(m, drive, medium);
    if (rc == kFound && medium.kind == MediumKind::kCdRom) {
      rc = SearchCdRomImage(drive.fd, drive.size, p.components, p.name, attr, rec.pending);
    } else if (rc == kFound) {
      rc = SearchFatVolume(medium.source, p.components, p.name, attr, rec.pending);
    }
  }
  fault = FaultOf(rc, drive, medium.kind);
  return rc;
}

}  // namespace

int FindFirst(Machine& m, std::string_view pattern, int attr, SearchRec& rec) {
  rec.pending.clear();
  rec.next = 0;
  DiskFault& fault = m.dos.search_fault;
  const int rc = SearchDrive(m, ParsePattern(m, pattern), attr, rec, fault);
  if (rc != kFound) {
    // With pending empty and next at 0, a FindNext after this failure returns kNoMoreFiles instead
    // of leftovers.
    rec.pending.clear();
    return rc;
  }
  fault = DiskFault::kNone;
  Deliver(rec);
  return kFound;
}

int FindNext(Machine& /*m*/, SearchRec& rec) {
  if (rec.next >= rec.pending.size()) return kNoMoreFiles;
  Deliver(rec);
  return kFound;
}

std::uint8_t FcbCreate(Machine& m, std::span<const std::uint8_t, kExtendedFcbSize> fcb) {
  if (!ExtendedLabelBlock(fcb)) return kFcbFail;
  const Name11 label = FcbName(fcb);
  if (!ValidLabel(label)) return kFcbFail;
  DriveHandle drive;
  DriveMedium medium;
  if (!OpenLabelMedium(m, fcb, drive, medium)) return kFcbFail;
  return CreateFatLabel(medium.source, label, std::time(nullptr));
}

std::uint8_t FcbRename(Machine& m, std::span<const std::uint8_t, kExtendedFcbSize> fcb) {
  if (!ExtendedLabelBlock(fcb)) return kFcbFail;
  const Name11 label = FcbName(fcb, kFcbNewNameOffset);
  if (!ValidLabel(label)) return kFcbFail;
  DriveHandle drive;
  DriveMedium medium;
  if (!OpenLabelMedium(m, fcb, drive, medium)) return kFcbFail;
  // Only the new name has passed ValidLabel; the old one goes on as the block gives it.
  return RenameFatLabel(medium.source, FcbName(fcb), label, std::time(nullptr));
}

std::uint8_t FcbDelete(Machine& m, std::span<const std::uint8_t, kExtendedFcbSize> fcb) {
  if (!ExtendedLabelBlock(fcb)) return kFcbFail;
  DriveHandle drive;
  DriveMedium medium;
  if (!OpenLabelMedium(m, fcb, drive, medium)) return kFcbFail;
  return DeleteFatLabels(medium.source, FcbName(fcb));
}

DiskFault LastSearchFault(const Machine& m) {
  return m.dos.search_fault;
}

std::uint8_t* GetTransferAddress(const Machine& m) {
  return m.dos.transfer_address;
}
void SetTransferAddress(Machine& m, std::uint8_t* address) {
  m.dos.transfer_address = address;
}

// Falls back to C when the directory cannot be resolved or no mapped directory holds it.
char DefaultDriveLetter(const Machine& m) {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::weakly_canonical(m.dir, ec);
  if (ec) return 'C';
  char best = 'C';
  std::size_t best_depth = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const auto place = DrivePlace(m, letter);
    if (!place || !std::filesystem::is_directory(*place, ec)) continue;
    const std::filesystem::path root = std::filesystem::weakly_canonical(*place, ec);
    if (ec) continue;
    // The deepest mapping that holds the directory names it best.
    const auto [r, h] = std::mismatch(root.begin(), root.end(), here.begin(), here.end());
    // Whole path components are compared, so /home/ab does not count as inside /home/a.
    if (r != root.end()) continue;
    const auto depth = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
    // With C at /home/u (depth 3) and D at /home/u/games (depth 4), a directory below games gives
    // D. Equal depths keep the earlier letter.
    if (best_depth == 0 || depth > best_depth) {
      best = letter;
      best_depth = depth;
    }
  }
  return best;
}

}  // namespace katalox::platform
