// Feeds arbitrary bytes to the drive as an image file, the way a search meets it: an
// archival diskette image goes through its structure check (a packed TeleDisk one unpacked
// first) and our ImageDisk reader or libdsk to the FAT reader, a CD-ROM image through its
// descriptor check to its directory records.
// Searches of the root, of each subdirectory there and one below, the label search, and a
// label write, which such media refuse.

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_services.h"
#include "platform/machine.h"

using namespace katalox::platform;

namespace {

void Walk(Machine& m, const std::string& dir, int depth) {
  SearchRec rec;
  std::vector<std::string> subdirs;
  for (int rc = FindFirst(m, dir + "*.*", 0x37, rec); rc == kFound; rc = FindNext(m, rec))
    if ((rec.attr & kAttrDirectory) && rec.name != "." && rec.name != "..")
      subdirs.push_back(rec.name);
  if (depth == 2) return;
  for (const std::string& sub : subdirs) Walk(m, dir + sub + "\\", depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("image", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size == 0 || write(fd, data, size) == static_cast<ssize_t>(size)) {
    Machine m;
    m.config.drives[0] = "/proc/self/fd/" + std::to_string(fd);
    Walk(m, "A:\\", 0);
    SearchRec rec;
    FindFirst(m, "A:\\*.*", kAttrVolume, rec);
    std::array<std::uint8_t, kExtendedFcbSize> block{};
    block.fill(' ');
    block[0] = 0xFF;
    block[6] = kAttrVolume;
    block[7] = 1;
    block[8] = '7';
    FcbCreate(m, block);
  }
  close(fd);
  return 0;
}
