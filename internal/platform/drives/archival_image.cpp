#include "platform/drives/archival_image.h"

#include <libdsk.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "platform/dos_services.h"
#include "platform/drives/block_source.h"

namespace katalox::platform {
namespace {

// Diskettes and the few hard-disk images these formats hold stay far below this; a larger
// file or geometry is a damaged one, never decompressed or mapped.
constexpr std::uint64_t kLargestImage = 64ull << 20;
constexpr std::uint32_t kUnread = 0;
constexpr std::uint32_t kUnreadable = std::numeric_limits<std::uint32_t>::max();

constexpr std::string_view kApriDiskSignature{"ACT Apricot disk image\x1a\x04", 24};

bool StartsWith(std::span<const std::uint8_t> head, std::string_view magic) {
  return head.size() >= magic.size() && std::memcmp(head.data(), magic.data(), magic.size()) == 0;
}

constexpr std::array<std::uint32_t, 64> kCrcTable = [] {
  std::array<std::uint32_t, 64> table{};
  for (std::uint32_t i = 0; i < table.size(); ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}();

bool PowerOfTwoSector(unsigned size) {
  return size >= 128 && size <= 8192 && (size & (size - 1)) == 0;
}

// Whether a whole IMD file is made of sound tracks: the comment up to 1Ah, then per track
// mode, cylinder, head (with map flags), sector count and size code, the maps, and each
// sector's status byte with its data.  The library's reader trusts all of it.
bool ImdSound(std::span<const std::uint8_t> file) {
  const auto comment_end = std::find(file.begin(), file.end(), std::uint8_t{0x1A});
  if (comment_end == file.end()) return false;
  std::size_t p = static_cast<std::size_t>(comment_end - file.begin()) + 1;
  const auto left = [&] { return file.size() - p; };
  if (p >= file.size()) return false;  // not one track
  std::vector<bool> seen(2 * 256, false);
  while (p < file.size()) {
    if (left() < 5) return false;
    const std::uint8_t mode = file[p], cylinder = file[p + 1], head = file[p + 2],
                       count = file[p + 3], size_code = file[p + 4];
    p += 5;
    if (mode > 5 || (head & 0x3F) > 1 || (size_code > 6 && size_code != 0xFF)) return false;
    // The library divides by the sector count of the tracks it probes for the geometry,
    // and one track given twice replaces the first.
    const std::size_t track = std::size_t{cylinder} * 2 + (head & 1);
    if (seen[track] || (cylinder == 0 && count == 0)) return false;
    seen[track] = true;
    const std::size_t maps = 1 + ((head & 0x80) != 0) + ((head & 0x40) != 0);
    if (left() < maps * count) return false;
    p += maps * count;
    std::vector<unsigned> sizes(count, 128u << (size_code & 7));
    if (size_code == 0xFF) {
      if (left() < 2u * count) return false;
      for (auto& size : sizes) {
        size = file[p] | file[p + 1] << 8;
        p += 2;
        if (!PowerOfTwoSector(size)) return false;
      }
    }
    for (unsigned size : sizes) {
      if (left() < 1) return false;
      const std::uint8_t status = file[p++];
      if (status > 8) return false;
      if (status == 0) continue;
      const std::size_t data = status % 2 ? size : 1;
      if (left() < data) return false;
      p += data;
    }
  }
  return true;
}

// A CopyQM file: a 133-byte header whose bytes add up to 0 (mod 256), a comment, then runs
// (a 16-bit length: that many bytes, or one byte repeated when negative) that end with the
// file and unpack to exactly the diskette the header describes.
bool CopyQmSound(std::span<const std::uint8_t> file) {
  constexpr std::size_t kHeader = 133;
  if (file.size() < kHeader) return false;
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < kHeader; ++i) sum = static_cast<std::uint8_t>(sum + file[i]);
  if (sum != 0) return false;
  const auto word = [&](std::size_t at) {
    return unsigned{file[at]} | unsigned{file[at + 1]} << 8;
  };
  const unsigned sector_size = word(3), sectors = word(16), heads = word(18);
  const unsigned tracks = std::min(file[90], file[91]);
  if (!PowerOfTwoSector(sector_size) || sectors == 0 || sectors > 255 || heads == 0 || heads > 2 ||
      tracks == 0)
    return false;
  const std::uint64_t capacity = std::uint64_t{tracks} * heads * sectors * sector_size;
  std::size_t p = kHeader + word(111);
  std::uint64_t unpacked = 0;
  // The header's CRC of the unpacked bytes: the usual table, indexed by six bits only.
  // The library checks it, and its failure path crashes.
  std::uint32_t crc = 0;
  const auto add = [&](std::uint8_t byte, std::uint64_t times) {
    for (std::uint64_t i = 0; i < times; ++i) crc = kCrcTable[(byte ^ crc) & 0x3F] ^ (crc >> 8);
  };
  while (p < file.size()) {
    if (file.size() - p < 2) return false;
    const auto length = static_cast<std::int16_t>(word(p));
    p += 2;
    if (length == 0) return false;
    const std::size_t data = length > 0 ? static_cast<std::size_t>(length) : 1;
    if (file.size() - p < data) return false;
    const std::uint64_t run = length > 0 ? static_cast<std::uint64_t>(length)
                                         : static_cast<std::uint64_t>(-static_cast<int>(length));
    unpacked += run;
    if (unpacked > capacity) return false;
    if (length > 0) {
      for (std::size_t i = 0; i < data; ++i) add(file[p + i], 1);
    } else {
      add(file[p], run);
    }
    p += data;
  }
  const std::uint32_t stored = word(92) | std::uint32_t{word(94)} << 16;
  if (crc != stored) return false;
  // libdsk fails on fewer bytes than the header's tracks, and then crashes closing them.
  return p == file.size() && unpacked == capacity;
}

// A TeleDisk file without advanced compression, which the library cannot read: the
// header, the optional comment, then tracks of sectors up to the end mark.  Each sector's
// data is checked as the library's reader will unpack it, whose pattern buffer and copies
// trust the counts; a sector's data must also fill exactly the length its block gives.
bool TeleDiskSound(std::span<const std::uint8_t> file) {
  constexpr std::size_t kHeader = 12;
  if (file.size() < kHeader || file[0] != 'T' || file[1] != 'D') return false;
  std::size_t p = kHeader;
  const auto left = [&] { return file.size() - p; };
  if (file[7] & 0x80) {
    if (left() < 10) return false;
    const std::size_t comment = file[p + 2] | file[p + 3] << 8;
    p += 10;
    if (left() < comment) return false;
    p += comment;
  }
  bool first = true;
  while (true) {
    if (left() < 1) return false;
    const std::uint8_t sectors = file[p];
    if (sectors == 0xFF) return !first;  // the end mark, after at least one track
    if (left() < 4) return false;
    const std::uint8_t cylinder = file[p + 1];
    p += 4;
    // The library divides by the sector count of the tracks it probes for the geometry.
    if (cylinder == 0 && sectors == 0) return false;
    first = false;
    for (unsigned s = 0; s < sectors; ++s) {
      if (left() < 6) return false;
      const std::uint8_t size_code = file[p + 3], syndrome = file[p + 4];
      p += 6;
      if (size_code > 6) return false;
      if (syndrome & 0x30) continue;  // no data kept
      if (left() < 3) return false;
      const std::size_t block = file[p] | file[p + 1] << 8;
      const std::uint8_t encoding = file[p + 2];
      p += 3;
      const std::size_t start = p;
      const std::size_t length = 128u << size_code;
      if (encoding == 0) {
        if (left() < length) return false;
        p += length;
      } else if (encoding == 1) {
        if (left() < 4) return false;
        p += 4;
      } else if (encoding == 2) {
        for (std::size_t written = 0; written < length;) {
          if (left() < 2) return false;
          const std::uint8_t type = file[p], count = file[p + 1];
          p += 2;
          const std::size_t run = type == 0 ? count : std::size_t{1} << std::min<int>(type, 16);
          if (type > 8 || left() < run) return false;
          p += run;
          const std::size_t fills = type == 0 ? run : run * count;
          if (fills == 0 || length - written < fills) return false;
          written += fills;
        }
      } else {
        return false;
      }
      if (block != 1 + (p - start)) return false;
    }
  }
}

// A CPCEMU disc image, plain (every track the header's size) or extended (a size per track,
// 0 for an unformatted one): the disc information block, then per track a 256-byte track
// information block of at most 29 sector entries whose data fits inside the track.  The
// library copies sector data by these sizes without looking.
bool CpcDiscSound(std::span<const std::uint8_t> file, bool extended) {
  constexpr std::size_t kInfo = 256;
  constexpr unsigned kMostSectors = 29;
  if (file.size() < kInfo) return false;
  const unsigned tracks = file[0x30], sides = file[0x31];
  if (tracks == 0 || sides == 0 || sides > 2 || tracks * sides > kInfo - 0x34) return false;
  std::size_t p = kInfo;
  for (unsigned t = 0; t < tracks * sides; ++t) {
    const std::size_t size =
        extended ? std::size_t{file[0x34 + t]} * 256 : std::size_t{file[0x32]} | file[0x33] << 8;
    if (size == 0 && extended) continue;
    if (size < kInfo || file.size() - p < size) return false;
    const std::uint8_t* track = file.data() + p;
    if (std::memcmp(track, "Track-Info", 10) != 0) return false;
    const unsigned count = track[0x15];
    if (count > kMostSectors || (t == 0 && count == 0) || track[0x14] > 6) return false;
    std::size_t data = 0;
    for (unsigned s = 0; s < count; ++s) {
      const std::uint8_t* entry = track + 0x18 + 8 * s;
      if (entry[3] > 6) return false;
      // A plain image's sector is copied by its own size code as well as the track's: count
      // the larger.
      data += extended ? std::size_t{entry[6]} | entry[7] << 8
                       : 128u << std::max(track[0x14], entry[3]);
    }
    if (data > size - kInfo) return false;
    p += size;
  }
  return true;
}

// An ApriDisk file: the 128-byte signature block, then records of a 16-byte header (type,
// packing, header length, data length, head, sector, cylinder) and their data, up to the end
// of the file.  Packed data is runs of (16-bit length, byte).  The library skips a longer
// header by a loop that never counts down, trusts the unpacked lengths, and adds a sector to
// its track however often it comes, so that a track of 65536 wraps its count.
bool ApriDiskSound(std::span<const std::uint8_t> file) {
  constexpr std::size_t kSignatureBlock = 128, kRecordHeader = 16;
  constexpr std::uint32_t kDeleted = 0xE31D0000, kSector = 0xE31D0001, kCreator = 0xE31D0003;
  constexpr unsigned kPlain = 0x9E90, kPacked = 0x3E5A;
  constexpr std::size_t kLongestText = 64 << 10;
  if (file.size() <= kSignatureBlock || !StartsWith(file, kApriDiskSignature) ||
      std::any_of(file.begin() + kApriDiskSignature.size(), file.begin() + kSignatureBlock,
                  [](std::uint8_t b) { return b != 0; }))
    return false;
  const auto word = [&](std::size_t at) {
    return unsigned{file[at]} | unsigned{file[at + 1]} << 8;
  };
  std::vector<bool> seen(256 * 2 * 256, false);
  bool boot_sector = false;
  for (std::size_t p = kSignatureBlock; p < file.size();) {
    if (file.size() - p < kRecordHeader) return false;
    const std::uint32_t type = word(p) | std::uint32_t{word(p + 2)} << 16;
    const unsigned packing = word(p + 4), header = word(p + 6);
    const std::uint32_t length = word(p + 8) | std::uint32_t{word(p + 10)} << 16;
    const unsigned head = file[p + 12], sector = file[p + 13], cylinder = word(p + 14);
    p += kRecordHeader;
    if (type < kDeleted || type > kCreator || header != kRecordHeader ||
        (packing != kPlain && packing != kPacked) || file.size() - p < length)
      return false;
    std::size_t unpacked = length;
    if (packing == kPacked && type != kDeleted) {
      if (length == 0 || length % 3 != 0) return false;
      unpacked = 0;
      for (std::size_t run = p; run < p + length; run += 3) unpacked += word(run);
    }
    p += length;
    if (type == kSector) {
      if (!PowerOfTwoSector(static_cast<unsigned>(std::min<std::size_t>(unpacked, 65536))) ||
          head > 1 || cylinder > 255)
        return false;
      const std::size_t id = (cylinder * 2 + head) * 256 + sector;
      if (seen[id]) return false;
      seen[id] = true;
      boot_sector = boot_sector || (cylinder == 0 && head == 0);
    } else if (type != kDeleted && unpacked > kLongestText) {
      return false;
    }
  }
  // The library learns the geometry from the first track.
  return boot_sector;
}

// What the library is handed must pass its format's check first.
bool StructureSound(std::string_view driver, std::span<const std::uint8_t> file) {
  if (driver == "imd") return ImdSound(file);
  if (driver == "copyqm") return CopyQmSound(file);
  if (driver == "dsk" || driver == "edsk") return CpcDiscSound(file, driver == "edsk");
  if (driver == "apridisk") return ApriDiskSound(file);
  return driver == "tele" && TeleDiskSound(file);
}

extern "C" void NoReport(const char*) {}
extern "C" void NoReportEnd() {}

}  // namespace

struct ArchivalImage {
  DSK_PDRIVER driver = nullptr;
  DSK_GEOMETRY geometry{};
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  std::uint64_t sector_size = 0;
  std::uint64_t sectors = 0;
  // Per sector: unread, unreadable, or one more than its place in pool.
  std::vector<std::uint32_t> slot;
  std::vector<std::uint8_t> pool;
  ~ArchivalImage() {
    if (driver != nullptr) dsk_close(&driver);
  }
};

const char* ArchivalDriverFor(std::span<const std::uint8_t> head) {
  if (StartsWith(head, "IMD ")) return "imd";
  if (StartsWith(head, "CQ\x14")) return "copyqm";
  if (StartsWith(head, "EXTENDED CPC DSK File")) return "edsk";
  if (StartsWith(head, "MV - CPC")) return "dsk";
  if (StartsWith(head, kApriDiskSignature)) return "apridisk";
  // TeleDisk's signature is two letters; its third byte (the volume) is always 0.
  if ((StartsWith(head, "TD") || StartsWith(head, "td")) && head.size() >= 3 && head[2] == 0)
    return "tele";
  return nullptr;
}

int OpenArchivalImage(int fd, const char* driver, const struct stat& st,
                      std::shared_ptr<ArchivalImage>& out) {
  dsk_reportfunc_set(NoReport, NoReportEnd);
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kLargestImage)
    return kGeneralFailure;
  std::vector<std::uint8_t> file(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  if (ReadFromFile(fd, 0, file, got) != 0) return kReadFault;
  if (got != file.size()) return kGeneralFailure;
  if (!StructureSound(driver, file)) return kGeneralFailure;
  auto image = std::make_shared<ArchivalImage>();
  const std::string name = NameOfOpenFile(fd);
  if (dsk_open(&image->driver, name.c_str(), driver, nullptr) != DSK_ERR_OK) {
    image->driver = nullptr;
    return kGeneralFailure;
  }
  dsk_set_retry(image->driver, 1);
  if (dsk_getgeom(image->driver, &image->geometry) != DSK_ERR_OK) return kGeneralFailure;
  const DSK_GEOMETRY& g = image->geometry;
  if (!PowerOfTwoSector(static_cast<unsigned>(std::min<std::size_t>(g.dg_secsize, 65536))) ||
      g.dg_cylinders == 0 || g.dg_heads == 0 || g.dg_sectors == 0)
    return kGeneralFailure;
  const std::uint64_t sectors =
      std::uint64_t{g.dg_cylinders} * g.dg_heads * std::uint64_t{g.dg_sectors};
  if (sectors * g.dg_secsize > kLargestImage) return kGeneralFailure;
  image->sector_size = g.dg_secsize;
  image->sectors = sectors;
  image->slot.assign(sectors, kUnread);
  // Room for every sector at once: untouched pages cost nothing, and sectors never move.
  image->pool.reserve(sectors * g.dg_secsize);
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
    const std::uint64_t sector = at / image.sector_size;
    std::uint32_t& slot = image.slot[sector];
    if (slot == kUnread) {
      const std::size_t place = image.pool.size();
      image.pool.resize(place + image.sector_size);
      if (dsk_lread(image.driver, &image.geometry, image.pool.data() + place,
                    static_cast<dsk_lsect_t>(sector)) == DSK_ERR_OK) {
        slot = static_cast<std::uint32_t>(place / image.sector_size + 1);
      } else {
        image.pool.resize(place);
        slot = kUnreadable;
      }
    }
    if (slot == kUnreadable) return kReadFault;
    const std::uint64_t within = at % image.sector_size;
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>(image.sector_size - within, out.size() - done));
    std::memcpy(out.data() + done, image.pool.data() + (slot - 1) * image.sector_size + within, n);
    done += n;
  }
  return kFound;
}

}  // namespace katalox::platform
