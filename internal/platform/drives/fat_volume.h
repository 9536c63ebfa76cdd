#pragma once
// A FAT12/16/32 volume read by our own code: the boot sector checked, the first FAT read a
// few sectors at a time as chains need them, directories read as whole cluster runs.  Every
// read is bounds-checked; a damaged volume gives an error code, never a read outside the
// source.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/drives/block_source.h"

namespace katalox::platform {

enum class FatType { Fat12, Fat16, Fat32 };

// The pieces of the first FAT that one search has read.  A FAT32 FAT can be a gigabyte while
// a search needs a few of its sectors, so a search costs the same on any size of volume.
struct FatCache {
  static constexpr std::size_t kBlockBytes = 4096;
  static constexpr std::size_t kBlocks = 8;
  struct Block {
    std::uint64_t index = UINT64_MAX;  // block index within the FAT; UINT64_MAX when empty
    std::uint64_t last_use = 0;
    std::array<std::uint8_t, kBlockBytes> bytes{};
  };
  std::array<Block, kBlocks> blocks;
  std::uint64_t uses = 0;
};

struct FatVolume {
  BlockSource src;
  FatType type = FatType::Fat12;
  std::uint32_t bytes_per_sector = 0;
  std::uint32_t cluster_bytes = 0;
  std::uint32_t fat_count = 0;
  std::uint64_t fat_offset = 0;          // first FAT
  std::uint64_t fat_bytes = 0;           // one FAT copy
  std::uint64_t root_offset = 0;         // FAT12/16: the fixed root
  std::uint32_t root_entries = 0;        // FAT12/16
  std::uint32_t root_cluster = 0;        // FAT32
  std::uint64_t data_offset = 0;         // cluster 2
  std::uint32_t clusters = 0;            // data clusters: valid numbers 2 .. clusters + 1
  std::uint32_t fsinfo_sector = 0;       // FAT32; 0 when none
  std::uint32_t backup_boot_sector = 0;  // FAT32; 0 when none
  std::uint32_t boot_label_offset = 0;   // 0 when the boot sector has no label field
  // The volume's first bytes, read at once: on a diskette the boot sector, both FATs and
  // the root, which are then used where they lie.
  std::span<const std::uint8_t> head;
  std::unique_ptr<std::uint8_t[]> head_storage;
  std::unique_ptr<FatCache> fat_cache;  // a FAT that does not lie wholly in the head
};

// Reads through the volume's head where it holds the bytes.
int ReadVolume(const FatVolume& vol, std::uint64_t offset, std::span<std::uint8_t> out);

// A directory's entries, 32 bytes each, and where each cluster of it lies.
struct FatDirectory {
  std::span<const std::uint8_t> bytes;
  std::unique_ptr<std::uint8_t[]> storage;  // bytes, unless they lie in the volume's head
  std::vector<std::uint32_t> clusters;      // empty for the fixed FAT12/16 root
  std::uint32_t first_cluster = 0;          // 0 for the root
};

// Checks the boot sector and reads the FAT.  0 or an error code: 26 for a boot sector in
// which no check finds a FAT volume, 31 where it is the disk operating system's.
int OpenFatVolume(const BlockSource& src, FatVolume& vol);

// Entry n of the first FAT (n from 0 to clusters + 1).  0 or an error code for a failed read.
int FatEntry(const FatVolume& vol, std::uint32_t n, std::uint32_t& value);
std::uint32_t EndOfChainValue(const FatVolume& vol);
// The clusters of the chain from first, or an error code for a chain that leaves the valid
// range, loops, or grows past max_clusters.
int FollowChain(const FatVolume& vol, std::uint32_t first, std::uint32_t max_clusters,
                std::vector<std::uint32_t>& chain);
std::uint64_t ClusterOffset(const FatVolume& vol, std::uint32_t cluster);

// Reads the directory starting at cluster (0: the root).
int ReadFatDirectory(const FatVolume& vol, std::uint32_t cluster, FatDirectory& dir);
// Where entry slot i of dir lies in the volume.
std::uint64_t SlotOffset(const FatVolume& vol, const FatDirectory& dir, std::size_t slot);
// Slots in dir.
inline std::size_t SlotCount(const FatDirectory& dir) {
  return dir.bytes.size() / 32;
}
inline const std::uint8_t* Slot(const FatDirectory& dir, std::size_t i) {
  return dir.bytes.data() + 32 * i;
}

// An entry that the old 8.3 reader sees: not deleted, not a long-name piece.  Callers stop
// at the first slot whose first byte is 0.
bool LiveEntry(const std::uint8_t* entry);
std::uint32_t EntryCluster(const FatVolume& vol, const std::uint8_t* entry);

// Walks from the root through the named directories ("." and ".." included, never above
// the root), matching names without regard to case.  3 when a name is missing or not a
// directory; 31 for a directory that leads back to one on its own path.
int ResolveFatPath(const FatVolume& vol, const std::vector<std::string_view>& components,
                   FatDirectory& dir);

}  // namespace katalox::platform
