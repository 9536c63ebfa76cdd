#include "platform/drives/fat_volume.h"

#include <algorithm>
#include <cstring>

#include "common/ascii_case.h"
#include "platform/dos_services.h"
#include "platform/drives/fat_names.h"

namespace katalox::platform {
namespace {

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
bool PowerOfTwo(std::uint32_t v) {
  return v != 0 && (v & (v - 1)) == 0;
}

// No real directory holds more entries than this; a longer chain is damage.
constexpr std::uint64_t kMaxDirectoryBytes = 65536 * 32;
// The boot sector, the FATs and the root of every diskette format, up to the 17 KB of a
// 2.88 MB one: what each search needs, in its first read.
constexpr std::uint64_t kHeadBytes = 17 * 1024;
// Clusters of one directory this close together are read in one go: a read costs about
// as much as copying 16 KB more.
constexpr std::uint64_t kNearbyBytes = 16 * 1024;

// One read takes clusters i .. the returned index: those that follow each other closely.
std::size_t StretchEnd(const FatVolume& vol, const std::vector<std::uint32_t>& clusters,
                       std::size_t i) {
  std::uint64_t end = ClusterOffset(vol, clusters[i]) + vol.cluster_bytes;
  std::size_t j = i + 1;
  for (; j < clusters.size(); ++j) {
    const std::uint64_t at = ClusterOffset(vol, clusters[j]);
    if (at < end || at - end > kNearbyBytes) break;
    end = at + vol.cluster_bytes;
  }
  return j;
}

std::size_t StretchBytes(const FatVolume& vol, const std::vector<std::uint32_t>& clusters,
                         std::size_t i, std::size_t j) {
  return static_cast<std::size_t>(ClusterOffset(vol, clusters[j - 1]) + vol.cluster_bytes -
                                  ClusterOffset(vol, clusters[i]));
}

}  // namespace

int ReadVolume(const FatVolume& vol, std::uint64_t offset, std::span<std::uint8_t> out) {
  if (offset <= vol.head.size() && out.size() <= vol.head.size() - offset) {
    std::copy_n(vol.head.data() + offset, out.size(), out.data());
    return kFound;
  }
  return ReadAt(vol.src, offset, out);
}

int OpenFatVolume(const BlockSource& src, FatVolume& vol) {
  vol = FatVolume{};
  vol.src = src;
  if (src.size < 512) return kUnknownMedia;
  const auto head_size = static_cast<std::size_t>(std::min<std::uint64_t>(src.size, kHeadBytes));
  vol.head_storage = std::make_unique_for_overwrite<std::uint8_t[]>(head_size);
  if (const int rc = ReadAt(src, 0, std::span(vol.head_storage.get(), head_size)); rc != kFound)
    return rc;
  vol.head = std::span(vol.head_storage.get(), head_size);
  const std::uint8_t* b = vol.head.data();
  // A boot sector that no check finds a FAT volume in: damaged where it is the disk
  // operating system's (its jump and its signature), a medium of another system else.
  const bool dos_boot = (b[0] == 0xEB || b[0] == 0xE9) && b[510] == 0x55 && b[511] == 0xAA;
  const int no_fat = dos_boot ? kGeneralFailure : kUnknownMedia;
  vol.bytes_per_sector = U16(b + 0x0B);
  const std::uint32_t per_cluster = b[0x0D];
  const std::uint32_t reserved = U16(b + 0x0E);
  vol.fat_count = b[0x10];
  vol.root_entries = U16(b + 0x11);
  const std::uint8_t media = b[0x15];
  std::uint64_t fat_sectors = U16(b + 0x16);
  if (fat_sectors == 0) fat_sectors = U32(b + 0x24);
  std::uint64_t total = U16(b + 0x13);
  if (total == 0) total = U32(b + 0x20);

  const std::uint32_t bps = vol.bytes_per_sector;
  if (!PowerOfTwo(bps) || bps < 512 || bps > 4096) return no_fat;
  if (!PowerOfTwo(per_cluster) || per_cluster > 128) return no_fat;
  if (reserved == 0 || vol.fat_count == 0 || fat_sectors == 0) return no_fat;
  if (media != 0xF0 && media < 0xF8) return no_fat;

  const std::uint64_t root_sectors = (std::uint64_t{vol.root_entries} * 32 + bps - 1) / bps;
  const std::uint64_t first_data = reserved + vol.fat_count * fat_sectors + root_sectors;
  if (first_data >= total) return no_fat;
  // An image may be shorter than the volume: imaging tools cut off an unused tail.  Every
  // read is bounds-checked, so what lies inside serves and a read past the end fails.
  const std::uint64_t clusters = (total - first_data) / per_cluster;
  if (clusters == 0 || clusters > 0x0FFFFFF5) return no_fat;
  vol.clusters = static_cast<std::uint32_t>(clusters);
  vol.type = clusters < 4085 ? FatType::Fat12 : clusters < 65525 ? FatType::Fat16 : FatType::Fat32;

  vol.cluster_bytes = bps * per_cluster;
  vol.fat_offset = std::uint64_t{reserved} * bps;
  vol.fat_bytes = fat_sectors * bps;
  vol.root_offset = vol.fat_offset + vol.fat_count * vol.fat_bytes;
  vol.data_offset = first_data * bps;

  if (vol.type == FatType::Fat32) {
    if (vol.root_entries != 0) return no_fat;
    vol.root_cluster = U32(b + 0x2C);
    if (vol.root_cluster < 2 || vol.root_cluster > vol.clusters + 1) return no_fat;
    const std::uint32_t fsinfo = U16(b + 0x30);
    const std::uint32_t backup = U16(b + 0x32);
    if (fsinfo > 0 && fsinfo < reserved) vol.fsinfo_sector = fsinfo;
    if (backup > 0 && backup < reserved) vol.backup_boot_sector = backup;
    if (b[0x42] == 0x29) vol.boot_label_offset = 0x47;
  } else {
    if (vol.root_entries == 0) return no_fat;
    if (b[0x26] == 0x29) vol.boot_label_offset = 0x2B;
  }

  const std::uint64_t entries = clusters + 2;
  const std::uint64_t need = vol.type == FatType::Fat12   ? (entries * 3 + 1) / 2
                             : vol.type == FatType::Fat16 ? entries * 2
                                                          : entries * 4;
  if (need > vol.fat_bytes) return no_fat;
  if (vol.fat_offset + vol.fat_bytes > vol.head.size())
    vol.fat_cache = std::make_unique<FatCache>();
  return kFound;
}

namespace {

// Block b of the first FAT, read when no cached block holds it; the least recently used
// block gives way.  Null when the read fails.
const std::uint8_t* FatBlock(const FatVolume& vol, std::uint64_t b, std::size_t& length) {
  FatCache& cache = *vol.fat_cache;
  const std::uint64_t start = b * FatCache::kBlockBytes;
  length = static_cast<std::size_t>(
      std::min<std::uint64_t>(FatCache::kBlockBytes, vol.fat_bytes - start));
  FatCache::Block* victim = &cache.blocks[0];
  for (FatCache::Block& block : cache.blocks) {
    if (block.index == b) {
      block.last_use = ++cache.uses;
      return block.bytes.data();
    }
    if (block.last_use < victim->last_use) victim = &block;
  }
  victim->index = UINT64_MAX;
  if (ReadAt(vol.src, vol.fat_offset + start, std::span(victim->bytes.data(), length)) != kFound)
    return nullptr;
  victim->index = b;
  victim->last_use = ++cache.uses;
  return victim->bytes.data();
}

// Bytes at..at + out.size() of the first FAT; bytes past its end read as 0, so that the
// last FAT12 entry reads as a whole u16.
int ReadFat(const FatVolume& vol, std::uint64_t at, std::span<std::uint8_t> out) {
  if (!vol.fat_cache) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = at + i < vol.fat_bytes ? vol.head[vol.fat_offset + at + i] : 0;
    }
    return kFound;
  }
  std::size_t done = 0;
  while (done < out.size()) {
    const std::uint64_t pos = at + done;
    if (pos >= vol.fat_bytes) {
      out[done++] = 0;
      continue;
    }
    std::size_t length = 0;
    const std::uint8_t* block = FatBlock(vol, pos / FatCache::kBlockBytes, length);
    if (block == nullptr) return kReadFault;
    for (std::size_t k = pos % FatCache::kBlockBytes; k < length && done < out.size(); ++k)
      out[done++] = block[k];
  }
  return kFound;
}

}  // namespace

int FatEntry(const FatVolume& vol, std::uint32_t n, std::uint32_t& value) {
  std::array<std::uint8_t, 4> b{};
  switch (vol.type) {
    case FatType::Fat12: {
      if (const int rc = ReadFat(vol, std::uint64_t{n} + n / 2, std::span(b.data(), 2));
          rc != kFound)
        return rc;
      const std::uint16_t v = U16(b.data());
      value = (n & 1) ? v >> 4 : v & 0xFFF;
      return kFound;
    }
    case FatType::Fat16:
      if (const int rc = ReadFat(vol, 2 * std::uint64_t{n}, std::span(b.data(), 2)); rc != kFound)
        return rc;
      value = U16(b.data());
      return kFound;
    case FatType::Fat32:
      if (const int rc = ReadFat(vol, 4 * std::uint64_t{n}, b); rc != kFound) return rc;
      value = U32(b.data()) & 0x0FFFFFFF;
      return kFound;
  }
  return kGeneralFailure;
}

std::uint32_t EndOfChainValue(const FatVolume& vol) {
  return vol.type == FatType::Fat12 ? 0xFF8 : vol.type == FatType::Fat16 ? 0xFFF8 : 0x0FFFFFF8;
}

int FollowChain(const FatVolume& vol, std::uint32_t first, std::uint32_t max_clusters,
                std::vector<std::uint32_t>& chain) {
  chain.clear();
  const std::uint32_t last_valid = vol.clusters + 1;
  const std::uint32_t steps = std::min(max_clusters, vol.clusters);
  chain.reserve(std::min<std::uint32_t>(steps, 8));  // most directories end within a few
  std::uint32_t c = first;
  while (true) {
    if (c < 2 || c > last_valid) return kGeneralFailure;
    // A chain longer than the volume has clusters goes round in a circle.
    if (chain.size() >= steps) return kGeneralFailure;
    chain.push_back(c);
    std::uint32_t next = 0;
    if (const int rc = FatEntry(vol, c, next); rc != kFound) return rc;
    if (next >= EndOfChainValue(vol)) return kFound;
    c = next;
  }
}

std::uint64_t ClusterOffset(const FatVolume& vol, std::uint32_t cluster) {
  return vol.data_offset + std::uint64_t{cluster - 2} * vol.cluster_bytes;
}

int ReadFatDirectory(const FatVolume& vol, std::uint32_t cluster, FatDirectory& dir) {
  dir = FatDirectory{};
  dir.first_cluster = cluster;
  if (cluster == 0 && vol.type != FatType::Fat32) {
    const std::size_t size = std::size_t{vol.root_entries} * 32;
    if (vol.root_offset + size <= vol.head.size()) {
      dir.bytes = vol.head.subspan(vol.root_offset, size);
      return kFound;
    }
    dir.storage = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    dir.bytes = std::span<const std::uint8_t>(dir.storage.get(), size);
    return ReadAt(vol.src, vol.root_offset, std::span(dir.storage.get(), size));
  }
  const std::uint32_t first = cluster == 0 ? vol.root_cluster : cluster;
  const auto max_clusters = static_cast<std::uint32_t>(
      std::max<std::uint64_t>(1, kMaxDirectoryBytes / vol.cluster_bytes));
  if (const int rc = FollowChain(vol, first, max_clusters, dir.clusters); rc != kFound) return rc;
  const std::size_t cb = vol.cluster_bytes;
  const std::size_t n = dir.clusters.size();
  // Stretch by stretch, each read to where its first cluster belongs and then closed up;
  // the clusters it skipped over land where later ones go, before those are read.
  std::size_t buffer = n * cb;
  for (std::size_t i = 0, j = 0; i < n; i = j) {
    j = StretchEnd(vol, dir.clusters, i);
    buffer = std::max(buffer, i * cb + StretchBytes(vol, dir.clusters, i, j));
  }
  dir.storage = std::make_unique_for_overwrite<std::uint8_t[]>(buffer);
  std::uint8_t* const out = dir.storage.get();
  for (std::size_t i = 0, j = 0; i < n; i = j) {
    j = StretchEnd(vol, dir.clusters, i);
    const std::uint64_t start = ClusterOffset(vol, dir.clusters[i]);
    const std::span<std::uint8_t> run(out + i * cb, StretchBytes(vol, dir.clusters, i, j));
    if (const int rc = ReadVolume(vol, start, run); rc != kFound) return rc;
    // Clusters go up within a stretch, so each moves down onto bytes already used.
    for (std::size_t k = i + 1; k < j; ++k) {
      const std::uint64_t from = ClusterOffset(vol, dir.clusters[k]) - start;
      if (from != (k - i) * cb) std::memmove(out + k * cb, out + i * cb + from, cb);
    }
  }
  dir.bytes = std::span<const std::uint8_t>(out, n * cb);
  return kFound;
}

std::uint64_t SlotOffset(const FatVolume& vol, const FatDirectory& dir, std::size_t slot) {
  const std::uint64_t byte = std::uint64_t{slot} * 32;
  if (dir.clusters.empty()) return vol.root_offset + byte;
  return ClusterOffset(vol, dir.clusters[byte / vol.cluster_bytes]) + byte % vol.cluster_bytes;
}

bool LiveEntry(const std::uint8_t* entry) {
  return entry[0] != 0 && entry[0] != 0xE5 && (entry[11] & 0x3F) != 0x0F;
}

std::uint32_t EntryCluster(const FatVolume& vol, const std::uint8_t* entry) {
  const std::uint32_t high = vol.type == FatType::Fat32 ? U16(entry + 20) : 0;
  return high << 16 | U16(entry + 26);
}

int ResolveFatPath(const FatVolume& vol, const std::vector<std::string_view>& components,
                   FatDirectory& dir) {
  std::vector<std::uint32_t> path;  // the directory clusters from the root down; 0 = root
  path.reserve(components.size() + 1);
  path.push_back(0);
  const std::uint32_t root_first = vol.type == FatType::Fat32 ? vol.root_cluster : 0;
  for (const std::string_view name : components) {
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (path.size() > 1) path.pop_back();
      continue;
    }
    FatDirectory parent;
    if (const int rc = ReadFatDirectory(vol, path.back(), parent); rc != kFound) return rc;
    const Name11 wanted = PatternToName11(name);
    bool found = false;
    for (std::size_t i = 0; i < SlotCount(parent); ++i) {
      const std::uint8_t* e = Slot(parent, i);
      if (e[0] == 0) break;
      if (!LiveEntry(e) || (e[11] & kAttrVolume) || !(e[11] & kAttrDirectory)) continue;
      if (e[0] == '.') continue;  // the dot entries are handled above
      // A stored 05h is the E5h that the search delivers in the name.
      const auto same = [&](std::size_t k) {
        const std::uint8_t c = (k == 0 && e[0] == 0x05) ? 0xE5 : e[k];
        return wanted[k] == ToUpperAscii(c);
      };
      bool equal = true;
      for (std::size_t k = 0; k < wanted.size() && equal; ++k) equal = same(k);
      if (!equal) continue;
      const std::uint32_t cluster = EntryCluster(vol, e);
      if (cluster == 0 || cluster == root_first ||
          std::find(path.begin(), path.end(), cluster) != path.end())
        return kGeneralFailure;
      path.push_back(cluster);
      found = true;
      break;
    }
    if (!found) return kPathNotFound;
  }
  return ReadFatDirectory(vol, path.back(), dir);
}

}  // namespace katalox::platform
