#include "platform/drives/archival_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_services.h"
#include "platform/drives/archival_checks.h"
#include "platform/drives/archival_module.h"
#include "platform/drives/block_source.h"
#include "platform/drives/imd_layout.h"
#include "platform/drives/teledisk_unpack.h"
#include "platform/drives/track_stepping.h"
#include "platform/module_loader.h"
#include "platform/write_all.h"

namespace katalox::platform {

// A format: libdsk's driver for it and the check its file passes before libdsk sees it, or
// neither where our own reader lays the file out; packed, when we unpack it for libdsk.
struct ArchivalFormat {
  std::string_view signature;
  const char* driver;
  bool (*sound)(std::span<const std::uint8_t> file, std::vector<TrackIds>* tracks);
  bool packed = false;
};

namespace {

constexpr std::uint32_t kUnread = 0;
constexpr std::uint32_t kUnreadable = std::numeric_limits<std::uint32_t>::max();

// The formats by their first bytes.
constexpr std::array<ArchivalFormat, 7> kFormats{{
    {"IMD ", nullptr, nullptr},
    {{"CQ\x14", 3}, "copyqm", [](auto file, auto*) { return CopyQmSound(file); }},
    {"EXTENDED CPC DSK File", "edsk", ExtendedCpcDiscSound},
    {"MV - CPC", "dsk", CpcDiscSound},
    {kApriDiskSignature, "apridisk", [](auto file, auto*) { return ApriDiskSound(file); }},
    // TeleDisk's signature is two letters; its third byte (the volume) is always 0.
    {{"TD\0", 3}, "tele", TeleDiskSound},
    // Advanced compression, which libdsk would unpack into a file of its own in /tmp, with
    // no check before its reader sees the result.
    {{"td\0", 3}, "tele", TeleDiskSound, true},
}};

}  // namespace

struct ArchivalImage {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  std::uint64_t sector_size = 0;
  std::uint64_t sectors = 0;
  // Read by our own reader: the file, kept whole, and where each sector lies in it.
  std::unique_ptr<std::uint8_t[]> file;
  ImdLayout layout;
  // Read through libdsk, in the archival module: each sector read once and kept.  Per
  // sector: unread, unreadable, or one more than its place in pool.
  const ArchivalModule* dsk = nullptr;
  DskImage* driver = nullptr;
  std::vector<std::uint32_t> slot;
  std::vector<std::uint8_t> pool;
  ~ArchivalImage() {
    if (driver != nullptr) dsk->close(driver);
  }
};

namespace {

// A file that holds bytes and no name in any directory, open for reading; -1 when it
// cannot be made.
int MemoryFile(std::span<const std::uint8_t> bytes) {
  const int fd = memfd_create("katalox-image", MFD_CLOEXEC);
  if (fd < 0) return -1;
  if (WriteAll(fd, bytes) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The module's error, as the drive reports it.
int ModuleError(int error) {
  return error == ELIBACC ? kNoMediumModule : kMediumModuleUnusable;
}

int OpenThroughLibdsk(int fd, const ArchivalFormat& format, std::span<const std::uint8_t> file,
                      ArchivalImage& image) {
  std::vector<std::uint8_t> unpacked;
  if (format.packed) {
    if (!UnpackTeleDisk(file, kLargestArchivalImage, unpacked)) return kGeneralFailure;
    file = unpacked;
  }
  // What the library is handed must pass its format's check first.
  std::vector<TrackIds> tracks;
  if (!format.sound(file, &tracks)) return kGeneralFailure;
  const Stepping stepping = SteppingOf(tracks);
  // The library is loaded by the first image that needs it.
  int error = 0;
  image.dsk = OpenModule<ArchivalModule>(kArchivalModuleName, kArchivalModuleEntry,
                                         kArchivalModuleVersion, error);
  if (image.dsk == nullptr) return ModuleError(error);
  // The unpacked file is handed over in memory; the library opens its own file of it.
  const int memory = format.packed ? MemoryFile(file) : -1;
  if (format.packed && memory < 0) return kGeneralFailure;
  const std::string name = NameOfOpenFile(format.packed ? memory : fd);
  DskGeometry g;
  image.driver = image.dsk->open(name.c_str(), format.driver, &stepping, &g);
  if (memory >= 0) close(memory);
  if (image.driver == nullptr) return kGeneralFailure;
  if (!PowerOfTwoSector(static_cast<unsigned>(std::min<std::uint64_t>(g.sector_size, 65536))) ||
      g.cylinders == 0 || g.heads == 0 || g.sectors == 0)
    return kGeneralFailure;
  const std::uint64_t sectors = std::uint64_t{g.cylinders} * g.heads * std::uint64_t{g.sectors};
  if (sectors * g.sector_size > kLargestArchivalImage) return kGeneralFailure;
  image.sector_size = g.sector_size;
  image.sectors = sectors;
  image.slot.assign(sectors, kUnread);
  // Room for every sector at once: untouched pages cost nothing, and sectors never move.
  image.pool.reserve(sectors * g.sector_size);
  return kFound;
}

int OpenImd(std::unique_ptr<std::uint8_t[]> bytes, std::span<const std::uint8_t> file,
            ArchivalImage& image) {
  if (!LayOutImd(file, image.layout)) return kGeneralFailure;
  image.file = std::move(bytes);
  image.sector_size = image.layout.sector_size;
  image.sectors = image.layout.sectors.size();
  return kFound;
}

// Copies n bytes of a sector, from within it on, to out.  0, or 30 for a sector the image
// does not hold or cannot give.
int CopySector(ArchivalImage& image, std::uint64_t sector, std::uint64_t within, std::uint8_t* out,
               std::size_t n) {
  if (image.driver == nullptr) {
    const ImdSector& place = image.layout.sectors[sector];
    if (place.kind == ImdSector::kMissing) return kReadFault;
    if (place.kind == ImdSector::kFill) {
      std::memset(out, static_cast<int>(place.at), n);
    } else {
      std::memcpy(out, image.file.get() + place.at + within, n);
    }
    return kFound;
  }
  std::uint32_t& slot = image.slot[sector];
  if (slot == kUnread) {
    const std::size_t at = image.pool.size();
    image.pool.resize(at + image.sector_size);
    if (image.dsk->read(image.driver, sector, image.pool.data() + at)) {
      slot = static_cast<std::uint32_t>(at / image.sector_size + 1);
    } else {
      image.pool.resize(at);
      slot = kUnreadable;
    }
  }
  if (slot == kUnreadable) return kReadFault;
  std::memcpy(out, image.pool.data() + (slot - 1) * image.sector_size + within, n);
  return kFound;
}

}  // namespace

const ArchivalFormat* ArchivalFormatFor(std::span<const std::uint8_t> head) {
  for (const ArchivalFormat& format : kFormats) {
    const std::string_view& magic = format.signature;
    if (head.size() >= magic.size() && std::memcmp(head.data(), magic.data(), magic.size()) == 0)
      return &format;
  }
  return nullptr;
}

int OpenArchivalImage(int fd, const ArchivalFormat& format, const struct stat& st,
                      std::shared_ptr<ArchivalImage>& out) {
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kLargestArchivalImage)
    return kGeneralFailure;
  const auto size = static_cast<std::size_t>(st.st_size);
  auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
  const std::span<std::uint8_t> file(bytes.get(), size);
  std::size_t got = 0;
  if (ReadFromFile(fd, 0, file, got) != 0) return kReadFault;
  if (got != size) return kGeneralFailure;
  auto image = std::make_shared<ArchivalImage>();
  const int rc = format.driver == nullptr ? OpenImd(std::move(bytes), file, *image)
                                          : OpenThroughLibdsk(fd, format, file, *image);
  if (rc != kFound) return rc;
  image->device = st.st_dev;
  image->inode = st.st_ino;
  image->size = st.st_size;
  image->modified = st.st_mtim;
  image->changed = st.st_ctim;
  out = std::move(image);
  return kFound;
}

bool SameArchivalFile(const ArchivalImage& image, const struct stat& st) {
  return image.device == st.st_dev && image.inode == st.st_ino && image.size == st.st_size &&
         image.modified.tv_sec == st.st_mtim.tv_sec &&
         image.modified.tv_nsec == st.st_mtim.tv_nsec &&
         image.changed.tv_sec == st.st_ctim.tv_sec && image.changed.tv_nsec == st.st_ctim.tv_nsec;
}

std::uint64_t ArchivalSize(const ArchivalImage& image) {
  return image.sectors * image.sector_size;
}

int ReadArchival(ArchivalImage& image, std::uint64_t offset, std::span<std::uint8_t> out) {
  const std::uint64_t size = ArchivalSize(image);
  if (offset > size || out.size() > size - offset) return kGeneralFailure;
  std::size_t done = 0;
  while (done < out.size()) {
    const std::uint64_t at = offset + done;
    const std::uint64_t within = at % image.sector_size;
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>(image.sector_size - within, out.size() - done));
    if (const int rc = CopySector(image, at / image.sector_size, within, out.data() + done, n);
        rc != kFound)
      return rc;
    done += n;
  }
  return kFound;
}

}  // namespace katalox::platform
