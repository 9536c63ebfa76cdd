/*
 * Sorts an opened drive into raw, archival or CD-ROM and hands back the block source for it.
 * Devices count as raw without a read. In a regular file an archival signature is tried first,
 * then the CD-ROM descriptor, and what matches neither stays raw.
 */
#include "platform/drives/drive_medium.h"

#include <sys/stat.h>

#include <array>
#include <cstring>

#include "platform/dos_services.h"
#include "platform/drives/archival_image.h"
#include "platform/drives/cdrom_image.h"

namespace katalox::platform {
namespace {

constexpr std::size_t kHeadBytes = 24;  // the longest signature looked for

}  // namespace

int IdentifyMedium(Machine& m, const DriveHandle& drive, DriveMedium& out) {
  out = DriveMedium{};
  out.source = BlockSource{drive.fd, {}, drive.size};
  const struct stat& st = drive.st;
  if (!S_ISREG(st.st_mode)) return kFound;  // devices hold raw sectors
  std::array<std::uint8_t, kHeadBytes> head{};
  std::size_t got = 0;
  if (ReadFromFile(drive.fd, 0, head, got) != 0) return kReadFault;
  if (const ArchivalFormat* format = ArchivalFormatFor({head.data(), got})) {
    out.kind = MediumKind::kArchival;
    // out.source gets a bare pointer into this cache slot, so it must not be used once the slot's
    // image is gone.
    std::shared_ptr<ArchivalImage>& kept = m.dos.archival;
    if (!kept || !SameArchivalFile(*kept, st)) {
      kept.reset();
      if (const int rc = OpenArchivalImage(drive.fd, *format, st, kept); rc != kFound) {
        kept.reset();
        return rc;
      }
    }
    out.source = BlockSource{-1, {}, ArchivalSize(*kept), kept.get()};
    return kFound;
  }
  // A failed or short read here is no error: the image stays raw.
  std::array<std::uint8_t, 6> descriptor{};
  if (drive.size >= kCdRomDescriptorsAt + descriptor.size() &&
      ReadFromFile(drive.fd, kCdRomDescriptorsAt, descriptor, got) == 0 &&
      got == descriptor.size() && std::memcmp(descriptor.data() + 1, "CD001", 5) == 0)
    out.kind = MediumKind::kCdRom;
  return kFound;
}

}  // namespace katalox::platform
