#include "platform/drives/archival_checks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/drives/byte_cursor.h"

namespace katalox::platform {
namespace {

constexpr std::array<std::uint32_t, 64> kCrcTable = [] {
  std::array<std::uint32_t, 64> table{};
  for (std::uint32_t i = 0; i < table.size(); ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}();

bool StartsWith(std::span<const std::uint8_t> file, std::string_view magic) {
  return file.size() >= magic.size() && std::memcmp(file.data(), magic.data(), magic.size()) == 0;
}

// CopyQM's header fields.
namespace copyqm {
constexpr std::size_t kHeader = 133;
constexpr std::size_t kSectorSize = 3, kSectorsPerTrack = 16, kHeads = 18;
constexpr std::size_t kTracks = 90, kTracksUsed = 91, kCrc = 92, kCommentLength = 111;
}  // namespace copyqm

// CPCEMU's disc and track information blocks.
namespace cpc {
constexpr std::size_t kInfo = 256;  // each block's size
constexpr unsigned kMostSectors = 29;
constexpr std::size_t kTracks = 0x30, kSides = 0x31, kTrackSize = 0x32, kTrackSizes = 0x34;
constexpr std::string_view kTrackSignature = "Track-Info";
constexpr std::size_t kSectorSizeCode = 0x14, kSectorCount = 0x15, kSectorList = 0x18;
constexpr std::size_t kSectorEntry = 8, kEntryCylinder = 0, kEntrySizeCode = 3;
constexpr std::size_t kEntryDataLength = 6;
}  // namespace cpc

// A CPCEMU disc image, plain (every track the header's size) or extended (a size per track,
// 0 for an unformatted one): the disc information block, then per track a 256-byte track
// information block of at most 29 sector entries whose data fits inside the track.  The
// library copies sector data by these sizes without looking.
bool AnyCpcDiscSound(std::span<const std::uint8_t> file, bool extended,
                     std::vector<TrackIds>* ids) {
  using namespace cpc;
  if (file.size() < kInfo) return false;
  const unsigned tracks = file[kTracks], sides = file[kSides];
  if (tracks == 0 || sides == 0 || sides > 2 || tracks * sides > kInfo - kTrackSizes) return false;
  ByteCursor c(file, kInfo);
  for (unsigned t = 0; t < tracks * sides; ++t) {
    const std::size_t size =
        extended ? std::size_t{file[kTrackSizes + t]} * 256 : std::size_t{Le16(&file[kTrackSize])};
    if (size == 0 && extended) continue;
    if (size < kInfo) return false;
    const std::span<const std::uint8_t> track = c.Take(size);
    if (!c || !StartsWith(track, kTrackSignature)) return false;
    const unsigned count = track[kSectorCount];
    if (count > kMostSectors || (t == 0 && count == 0) || track[kSectorSizeCode] > 6) return false;
    std::size_t data = 0;
    for (unsigned s = 0; s < count; ++s) {
      const std::uint8_t* entry = &track[kSectorList + kSectorEntry * s];
      if (entry[kEntrySizeCode] > 6) return false;
      // A plain image's sector is copied by its own size code as well as the track's: count
      // the larger.
      data += extended ? std::size_t{Le16(entry + kEntryDataLength)}
                       : 128u << std::max(track[kSectorSizeCode], entry[kEntrySizeCode]);
    }
    if (data > size - kInfo) return false;
    // The library finds a track by its place in the file, whatever its block says.
    if (ids != nullptr && count > 0)
      ids->push_back({static_cast<std::uint8_t>(t / sides), static_cast<std::uint8_t>(t % sides),
                      track[kSectorList + kEntryCylinder], static_cast<std::uint16_t>(count)});
  }
  return true;
}

}  // namespace

// A CopyQM file: a 133-byte header whose bytes add up to 0 (mod 256), a comment, then runs
// (a 16-bit length: that many bytes, or one byte repeated when negative) that end with the
// file and unpack to exactly the diskette the header describes.
bool CopyQmSound(std::span<const std::uint8_t> file) {
  using namespace copyqm;
  if (file.size() < kHeader) return false;
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < kHeader; ++i) sum = static_cast<std::uint8_t>(sum + file[i]);
  if (sum != 0) return false;
  const unsigned sector_size = Le16(&file[kSectorSize]), sectors = Le16(&file[kSectorsPerTrack]),
                 heads = Le16(&file[kHeads]);
  const unsigned tracks = std::min(file[kTracks], file[kTracksUsed]);
  if (!PowerOfTwoSector(sector_size) || sectors == 0 || sectors > 255 || heads == 0 || heads > 2 ||
      tracks == 0)
    return false;
  const std::uint64_t capacity = std::uint64_t{tracks} * heads * sectors * sector_size;
  ByteCursor c(file, kHeader);
  c.Skip(Le16(&file[kCommentLength]));
  std::uint64_t unpacked = 0;
  // The header's CRC of the unpacked bytes: the usual table, indexed by six bits only.
  // The library checks it, and its failure path crashes.
  std::uint32_t crc = 0;
  const auto add = [&](std::uint8_t byte, std::uint64_t times) {
    for (std::uint64_t i = 0; i < times; ++i) crc = kCrcTable[(byte ^ crc) & 0x3F] ^ (crc >> 8);
  };
  if (!c) return false;
  while (!c.AtEnd()) {
    const auto length = static_cast<std::int16_t>(c.U16());
    if (!c || length == 0) return false;
    const std::uint64_t run = length > 0 ? static_cast<std::uint64_t>(length)
                                         : static_cast<std::uint64_t>(-static_cast<int>(length));
    const std::span<const std::uint8_t> data = c.Take(length > 0 ? run : 1);
    if (!c) return false;
    unpacked += run;
    if (unpacked > capacity) return false;
    if (length > 0) {
      for (std::uint8_t byte : data) add(byte, 1);
    } else {
      add(data[0], run);
    }
  }
  const std::uint32_t stored = Le32(&file[kCrc]);
  if (crc != stored) return false;
  // libdsk fails on fewer bytes than the header's tracks, and then crashes closing them.
  return unpacked == capacity;
}

// A TeleDisk file without advanced compression, which the library cannot read: the
// header, the optional comment, then tracks of sectors up to the end mark.  Each sector's
// data is checked as the library's reader will unpack it, whose pattern buffer and copies
// trust the counts; a sector's data must also fill exactly the length its block gives.
bool TeleDiskSound(std::span<const std::uint8_t> file, std::vector<TrackIds>* ids) {
  constexpr std::size_t kHeader = 12, kStepping = 7;
  constexpr std::uint8_t kHasComment = 0x80, kEndMark = 0xFF, kNoData = 0x30;
  if (file.size() < kHeader || !StartsWith(file, "TD")) return false;
  ByteCursor c(file, kHeader);
  if (file[kStepping] & kHasComment) {
    c.Skip(2);  // its CRC
    const std::size_t comment = c.U16();
    c.Skip(6);  // its date and time
    c.Skip(comment);
  }
  bool first = true;
  while (true) {
    const std::uint8_t sectors = c.U8();
    if (!c) return false;
    if (sectors == kEndMark) return !first;  // after at least one track
    const std::uint8_t cylinder = c.U8(), head = c.U8();
    c.Skip(1);  // CRC
    if (!c) return false;
    // The library divides by the sector count of the tracks it probes for the geometry.
    if (cylinder == 0 && sectors == 0) return false;
    first = false;
    for (unsigned s = 0; s < sectors; ++s) {
      const std::uint8_t id_cylinder = c.U8();
      c.Skip(2);  // head and sector of its ID
      if (ids != nullptr && s == 0)
        ids->push_back({cylinder, static_cast<std::uint8_t>(head & 1), id_cylinder, sectors});
      const std::uint8_t size_code = c.U8(), syndrome = c.U8();
      c.Skip(1);  // CRC
      if (!c || size_code > 6) return false;
      if (syndrome & kNoData) continue;
      const std::size_t block = c.U16();
      const std::uint8_t encoding = c.U8();
      if (!c) return false;
      const std::size_t start = c.Offset();
      const std::size_t length = 128u << size_code;
      if (encoding == 0) {  // the bytes as they are
        c.Skip(length);
      } else if (encoding == 1) {  // one two-byte pattern, repeated
        c.Skip(4);
      } else if (encoding == 2) {  // runs of literal bytes and of repeated patterns
        for (std::size_t written = 0; written < length;) {
          const std::uint8_t type = c.U8(), count = c.U8();
          if (!c || type > 8) return false;
          const std::size_t run = type == 0 ? count : std::size_t{1} << type;
          c.Skip(run);
          if (!c) return false;
          const std::size_t fills = type == 0 ? run : run * count;
          if (fills == 0 || length - written < fills) return false;
          written += fills;
        }
      } else {
        return false;
      }
      if (!c || block != 1 + (c.Offset() - start)) return false;
    }
  }
}

bool CpcDiscSound(std::span<const std::uint8_t> file, std::vector<TrackIds>* ids) {
  return AnyCpcDiscSound(file, false, ids);
}

bool ExtendedCpcDiscSound(std::span<const std::uint8_t> file, std::vector<TrackIds>* ids) {
  return AnyCpcDiscSound(file, true, ids);
}

// An ApriDisk file: the 128-byte signature block, then records of a 16-byte header (type,
// packing, header length, data length, head, sector, cylinder) and their data, up to the end
// of the file.  Packed data is runs of (16-bit length, byte).  The library skips a longer
// header by a loop that never counts down, trusts the unpacked lengths, and adds a sector to
// its track however often it comes, so that a track of 65536 wraps its count.
bool ApriDiskSound(std::span<const std::uint8_t> file) {
  constexpr std::size_t kSignatureBlock = 128, kRecordHeader = 16, kRun = 3;
  constexpr std::uint32_t kDeleted = 0xE31D0000, kSector = 0xE31D0001, kCreator = 0xE31D0003;
  constexpr unsigned kPlain = 0x9E90, kPacked = 0x3E5A;
  constexpr std::size_t kLongestText = 64 << 10;
  if (file.size() <= kSignatureBlock || !StartsWith(file, kApriDiskSignature) ||
      std::any_of(file.begin() + kApriDiskSignature.size(), file.begin() + kSignatureBlock,
                  [](std::uint8_t b) { return b != 0; }))
    return false;
  std::vector<bool> seen(256 * 2 * 256, false);
  bool boot_sector = false;
  for (ByteCursor c(file, kSignatureBlock); !c.AtEnd();) {
    const std::uint32_t type = c.U32();
    const unsigned packing = c.U16(), header = c.U16();
    const std::uint32_t length = c.U32();
    const unsigned head = c.U8(), sector = c.U8(), cylinder = c.U16();
    if (!c || type < kDeleted || type > kCreator || header != kRecordHeader ||
        (packing != kPlain && packing != kPacked))
      return false;
    const std::span<const std::uint8_t> data = c.Take(length);
    if (!c) return false;
    std::size_t unpacked = length;
    if (packing == kPacked && type != kDeleted) {
      if (length == 0 || length % kRun != 0) return false;
      unpacked = 0;
      for (std::size_t run = 0; run < length; run += kRun) unpacked += Le16(&data[run]);
    }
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

}  // namespace katalox::platform
