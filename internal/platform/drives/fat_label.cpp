#include "platform/drives/fat_label.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/dos_services.h"
#include "platform/drives/dos_time.h"
#include "platform/drives/fat_volume.h"

namespace katalox::platform {
namespace {

constexpr std::uint8_t kFail = 255;
constexpr Name11 kNoName = {'N', 'O', ' ', 'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '};

void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The boot sector's label field, and the backup boot sector's on FAT32.
int WriteBootLabel(const FatVolume& vol, const Name11& label) {
  if (vol.boot_label_offset == 0) return kFound;
  if (const int rc = WriteAt(vol.src, vol.boot_label_offset, label); rc != kFound) return rc;
  if (vol.backup_boot_sector == 0) return kFound;
  return WriteAt(
      vol.src, std::uint64_t{vol.backup_boot_sector} * vol.bytes_per_sector + vol.boot_label_offset,
      label);
}

// Writes FAT32 entry n = value in every FAT copy, keeping its top four bits.
int SetFat32Entry(const FatVolume& vol, std::uint32_t n, std::uint32_t value) {
  for (std::uint32_t copy = 0; copy < vol.fat_count; ++copy) {
    const std::uint64_t at = vol.fat_offset + copy * vol.fat_bytes + 4 * std::uint64_t{n};
    std::array<std::uint8_t, 4> old{};
    if (const int rc = ReadAt(vol.src, at, old); rc != kFound) return rc;
    std::array<std::uint8_t, 4> now{};
    Put32(now.data(), (Get32(old.data()) & 0xF0000000) | (value & 0x0FFFFFFF));
    if (const int rc = WriteAt(vol.src, at, now); rc != kFound) return rc;
  }
  return kFound;
}

// Adds one zeroed cluster to the FAT32 root; its first slot is then free.  The cluster lies
// inside the image: a label write never lengthens an image whose unused tail was cut off.
int GrowFat32Root(const FatVolume& vol, FatDirectory& root, std::uint64_t& slot_offset) {
  // The search for a free cluster starts where FSInfo says the last one was taken, as
  // the system does: on a large volume the clusters before it are all in use.
  std::array<std::uint8_t, 512> info{};
  bool have_info = false;
  const std::uint64_t info_at = std::uint64_t{vol.fsinfo_sector} * vol.bytes_per_sector;
  if (vol.fsinfo_sector != 0 && ReadAt(vol.src, info_at, info) == kFound &&
      Get32(info.data()) == 0x41615252 && Get32(info.data() + 484) == 0x61417272)
    have_info = true;
  if (vol.src.size < vol.data_offset + vol.cluster_bytes) return kGeneralFailure;
  const std::uint32_t usable = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(vol.clusters, (vol.src.size - vol.data_offset) / vol.cluster_bytes));
  std::uint32_t start = have_info ? Get32(info.data() + 492) : 2;
  if (start < 2 || start > usable + 1) start = 2;
  std::uint32_t free_cluster = 0;
  for (std::uint64_t k = 0; k < usable; ++k) {
    const auto c = static_cast<std::uint32_t>(2 + (start - 2 + k) % usable);
    std::uint32_t entry = 0;
    if (const int rc = FatEntry(vol, c, entry); rc != kFound) return rc;
    if (entry == 0) {
      free_cluster = c;
      break;
    }
  }
  if (free_cluster == 0) return kGeneralFailure;
  const std::vector<std::uint8_t> zeros(vol.cluster_bytes, 0);
  if (const int rc = WriteAt(vol.src, ClusterOffset(vol, free_cluster), zeros); rc != kFound)
    return rc;
  if (const int rc = SetFat32Entry(vol, free_cluster, 0x0FFFFFFF); rc != kFound) return rc;
  if (const int rc = SetFat32Entry(vol, root.clusters.back(), free_cluster); rc != kFound)
    return rc;
  if (have_info) {
    const std::uint32_t free_count = Get32(info.data() + 488);
    if (free_count != 0xFFFFFFFF && free_count > 0) Put32(info.data() + 488, free_count - 1);
    Put32(info.data() + 492, free_cluster);
    if (const int rc = WriteAt(vol.src, info_at + 488, std::span(info.data() + 488, 8));
        rc != kFound)
      return rc;
  }
  root.clusters.push_back(free_cluster);
  slot_offset = ClusterOffset(vol, free_cluster);
  return kFound;
}

}  // namespace

std::uint8_t CreateFatLabel(const BlockSource& src, const Name11& label, std::time_t stamp) {
  FatVolume vol;
  if (OpenFatVolume(src, vol) != kFound) return kFail;
  FatDirectory root;
  if (ReadFatDirectory(vol, 0, root) != kFound) return kFail;
  std::size_t free_slot = SlotCount(root);
  bool at_end = false;
  for (std::size_t i = 0; i < SlotCount(root); ++i) {
    const std::uint8_t* e = Slot(root, i);
    if (e[0] == 0) {
      if (free_slot == SlotCount(root)) {
        free_slot = i;
        at_end = true;
      }
      break;
    }
    if (LiveEntry(e) && (e[11] & kAttrVolume)) return kFail;  // a label exists
    if (e[0] == 0xE5 && free_slot == SlotCount(root)) free_slot = i;
  }

  std::uint64_t offset = 0;
  if (free_slot < SlotCount(root)) {
    offset = SlotOffset(vol, root, free_slot);
  } else if (vol.type == FatType::Fat32) {
    if (GrowFat32Root(vol, root, offset) != kFound) return kFail;
  } else {
    return kFail;  // the fixed root is full
  }

  std::array<std::uint8_t, 32> entry{};
  std::copy(label.begin(), label.end(), entry.begin());
  entry[11] = kAttrVolume;
  const PackedTime t = PackLocalTime(stamp);
  entry[22] = static_cast<std::uint8_t>(t.time);
  entry[23] = static_cast<std::uint8_t>(t.time >> 8);
  entry[24] = static_cast<std::uint8_t>(t.date);
  entry[25] = static_cast<std::uint8_t>(t.date >> 8);
  if (WriteAt(vol.src, offset, entry) != kFound) return kFail;
  // The end marker moves one slot on; whatever lay after it must not come to life.
  if (at_end && free_slot + 1 < SlotCount(root) && Slot(root, free_slot + 1)[0] != 0) {
    const std::array<std::uint8_t, 1> zero{};
    if (WriteAt(vol.src, SlotOffset(vol, root, free_slot + 1), zero) != kFound) return kFail;
  }
  if (WriteBootLabel(vol, label) != kFound) return kFail;
  return Flush(vol.src) == kFound ? 0 : kFail;
}

std::uint8_t DeleteFatLabels(const BlockSource& src, const Name11& pattern) {
  FatVolume vol;
  if (OpenFatVolume(src, vol) != kFound) return kFail;
  FatDirectory root;
  if (ReadFatDirectory(vol, 0, root) != kFound) return kFail;
  bool deleted = false;
  const std::uint8_t* remaining = nullptr;
  for (std::size_t i = 0; i < SlotCount(root); ++i) {
    const std::uint8_t* e = Slot(root, i);
    if (e[0] == 0) break;
    if (!LiveEntry(e) || !(e[11] & kAttrVolume)) continue;
    if (!MatchName11(pattern, e)) {
      if (remaining == nullptr) remaining = e;
      continue;
    }
    const std::array<std::uint8_t, 1> mark{0xE5};
    if (WriteAt(vol.src, SlotOffset(vol, root, i), mark) != kFound) return kFail;
    deleted = true;
  }
  if (!deleted) return kFail;
  Name11 boot = kNoName;
  if (remaining != nullptr) std::copy(remaining, remaining + 11, boot.begin());
  if (WriteBootLabel(vol, boot) != kFound) return kFail;
  return Flush(vol.src) == kFound ? 0 : kFail;
}

}  // namespace katalox::platform
