#include "platform/drives/drive_medium.h"

#include <sys/stat.h>

#include <array>
#include <cstring>

#include "platform/dos_services.h"
#include "platform/drives/archival_image.h"

namespace katalox::platform {
namespace {

constexpr std::size_t kHeadBytes = 24;  // the longest signature looked for
// The volume descriptors of ISO 9660 begin at sector 16 of 2048 bytes, each with "CD001".
constexpr std::uint64_t kIsoDescriptorAt = 16 * 2048;

}  // namespace

int IdentifyMedium(Machine& m, const DriveHandle& drive, DriveMedium& out) {
  out = DriveMedium{};
  out.source = BlockSource{drive.fd, {}, drive.size};
  const struct stat& st = drive.st;
  if (!S_ISREG(st.st_mode)) return kFound;  // devices hold raw sectors
  std::array<std::uint8_t, kHeadBytes> head{};
  std::size_t got = 0;
  if (ReadFromFile(drive.fd, 0, head, got) != 0) return kReadFault;
  if (const char* driver = ArchivalDriverFor({head.data(), got})) {
    out.kind = MediumKind::kArchival;
    std::shared_ptr<ArchivalImage>& kept = m.dos.archival;
    if (!kept || !SameArchivalFile(*kept, st)) {
      kept.reset();
      if (const int rc = OpenArchivalImage(drive.fd, driver, st, kept); rc != kFound) {
        kept.reset();
        return rc;
      }
    }
    out.source = BlockSource{-1, {}, ArchivalSize(*kept), kept.get()};
    return kFound;
  }
  std::array<std::uint8_t, 6> descriptor{};
  if (drive.size >= kIsoDescriptorAt + descriptor.size() &&
      ReadFromFile(drive.fd, kIsoDescriptorAt, descriptor, got) == 0 && got == descriptor.size() &&
      std::memcmp(descriptor.data() + 1, "CD001", 5) == 0)
    out.kind = MediumKind::kCdRom;
  return kFound;
}

}  // namespace katalox::platform
