#pragma once
// A FAT32 volume of the largest cluster count there is (268 million clusters, 140 GB), as a
// sparse file: only the boot sectors, FSInfo, the few FAT entries in use and the directories
// hold data.  The root holds the label, D01 .. D<n> and FILE0; directory k holds Fk.DAT of
// k bytes.  The directories lie spread over the whole volume, so that their FAT entries lie
// far apart, and the root's second cluster is the volume's last.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace katalox::testing {

struct SparseFat32 {
  static constexpr std::uint32_t kBytesPerSector = 512;
  static constexpr std::uint32_t kReserved = 32;
  static constexpr std::uint32_t kClusters = 0x0FFFFFF5;
  static constexpr std::uint32_t kFatSectors = ((kClusters + 2) * 4ull + 511) / 512;
  static constexpr std::uint64_t kFirstData = kReserved + 2ull * kFatSectors;
  static constexpr std::uint64_t kTotalSectors = kFirstData + kClusters;
  static constexpr std::uint64_t kBytes = kTotalSectors * kBytesPerSector;
  static constexpr std::uint32_t kLastCluster = kClusters + 1;

  static std::uint32_t DirCluster(int k) {
    return 2 + static_cast<std::uint32_t>(k) * (kClusters / 21);
  }
};

namespace sparse_fat32_detail {

inline void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::string Name11(std::string base, std::string ext) {
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return base + ext;
}

// An 8.3 directory entry; name is the 11 bytes as stored.
inline std::array<std::uint8_t, 32> Entry(const char* name11, std::uint8_t attr,
                                          std::uint32_t cluster, std::uint32_t size) {
  std::array<std::uint8_t, 32> e{};
  std::memcpy(e.data(), name11, 11);
  e[11] = attr;
  Put16(e.data() + 20, cluster >> 16);
  Put16(e.data() + 22, 13 << 11 | 7 << 5);                // 13:07:00
  Put16(e.data() + 24, (1992 - 1980) << 9 | 1 << 5 | 5);  // 1992-01-05
  Put16(e.data() + 26, cluster & 0xFFFF);
  Put32(e.data() + 28, size);
  return e;
}

}  // namespace sparse_fat32_detail

// Writes the volume to path with subdirs directories (at most 20); false when the file
// system cannot hold a file of that size.
inline bool WriteSparseFat32(const std::string& path, int subdirs) {
  using namespace sparse_fat32_detail;
  using V = SparseFat32;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ftruncate(fd, static_cast<off_t>(V::kBytes)) == 0;
  const auto put = [&](std::uint64_t at, const void* data, std::size_t n) {
    ok = ok && pwrite(fd, data, n, static_cast<off_t>(at)) == static_cast<ssize_t>(n);
  };
  const std::uint64_t fat_bytes = std::uint64_t{V::kFatSectors} * V::kBytesPerSector;
  const auto fat = [&](std::uint32_t n, std::uint32_t value) {
    std::uint8_t b[4];
    Put32(b, value);
    for (int copy = 0; copy < 2; ++copy)
      put(V::kReserved * V::kBytesPerSector + copy * fat_bytes + 4ull * n, b, 4);
  };
  const auto cluster_at = [&](std::uint32_t c) {
    return V::kFirstData * V::kBytesPerSector + std::uint64_t{c - 2} * V::kBytesPerSector;
  };

  std::array<std::uint8_t, 512> boot{};
  boot[0] = 0xEB;
  boot[1] = 0x58;
  boot[2] = 0x90;
  std::memcpy(boot.data() + 3, "KATALOX ", 8);
  Put16(boot.data() + 0x0B, V::kBytesPerSector);
  boot[0x0D] = 1;
  Put16(boot.data() + 0x0E, V::kReserved);
  boot[0x10] = 2;
  boot[0x15] = 0xF8;
  Put32(boot.data() + 0x20, static_cast<std::uint32_t>(V::kTotalSectors));
  Put32(boot.data() + 0x24, V::kFatSectors);
  Put32(boot.data() + 0x2C, 2);
  Put16(boot.data() + 0x30, 1);
  Put16(boot.data() + 0x32, 6);
  boot[0x42] = 0x29;
  std::memcpy(boot.data() + 0x47, "HUGE       FAT32   ", 19);
  boot[0x1FE] = 0x55;
  boot[0x1FF] = 0xAA;
  put(0, boot.data(), boot.size());
  put(6 * V::kBytesPerSector, boot.data(), boot.size());

  std::array<std::uint8_t, 512> info{};
  Put32(info.data(), 0x41615252);
  Put32(info.data() + 484, 0x61417272);
  Put32(info.data() + 488, 0xFFFFFFFF);
  Put32(info.data() + 492, 0xFFFFFFFF);
  info[510] = 0x55;
  info[511] = 0xAA;
  put(V::kBytesPerSector, info.data(), info.size());

  fat(0, 0x0FFFFFF8);
  fat(1, 0x0FFFFFFF);
  // The root: cluster 2, then the last cluster of the volume.
  fat(2, V::kLastCluster);
  fat(V::kLastCluster, 0x0FFFFFFF);
  std::uint64_t slot = 0;
  const auto root_entry = [&](const std::array<std::uint8_t, 32>& e) {
    const std::uint32_t per_cluster = V::kBytesPerSector / 32;
    const std::uint32_t c = slot < per_cluster ? 2 : V::kLastCluster;
    put(cluster_at(c) + (slot % per_cluster) * 32, e.data(), e.size());
    ++slot;
  };
  root_entry(Entry("HUGE       ", 0x08, 0, 0));
  for (int k = 1; k <= subdirs; ++k) {
    const std::string name = Name11(std::string(k < 10 ? "D0" : "D") + std::to_string(k), "");
    const std::uint32_t c = V::DirCluster(k);
    root_entry(Entry(name.c_str(), 0x10, c, 0));
    fat(c, 0x0FFFFFFF);
    put(cluster_at(c), Entry(".          ", 0x10, c, 0).data(), 32);
    put(cluster_at(c) + 32, Entry("..         ", 0x10, 0, 0).data(), 32);
    const std::string file = Name11("F" + std::to_string(k), "DAT");
    put(cluster_at(c) + 64, Entry(file.c_str(), 0x20, 0, static_cast<std::uint32_t>(k)).data(), 32);
  }
  root_entry(Entry("FILE0      ", 0x20, 0, 0));
  close(fd);
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace katalox::testing
