#include "platform/drives/fat_label.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/dos_services.h"
#include "platform/drives/byte_patches.h"
#include "platform/drives/dos_time.h"
#include "platform/drives/fat_volume.h"

namespace katalox::platform {
namespace {

// How the writes are made.  fsck.fat accepts a volume only while the root's first label
// entry and the boot sector's label field agree (or neither holds one), so no order of
// separate writes can take a volume from one label to another without a state it rejects.
// Every change of one label write (the root entry, the long-name pieces it drops, the boot
// sectors' fields, and for a growing FAT32 root both FATs and FSInfo) therefore goes out
// as one write of the span that holds them all (byte_patches.h), and a kill leaves the old
// volume or the new one.  Only where that span is too large, on a large FAT32 volume, do
// they go out in several writes, in the order each function below gives and argues: after
// a kill between any two, fsck.fat's own repair makes it the old volume or the new one.

constexpr std::uint8_t kFail = 255;
constexpr std::uint8_t kDeletedMark = 0xE5;
constexpr std::uint8_t kLongNameAttr = 0x0F;
constexpr std::uint8_t kLastLongNamePiece = 0x40;
constexpr std::uint32_t kFsInfoLeadSignature = 0x41615252;
constexpr std::uint32_t kFsInfoSignature = 0x61417272;
constexpr std::uint32_t kFsInfoFreeCount = 488;  // then the next-free hint at 492
constexpr std::uint32_t kUnknownFreeCount = 0xFFFFFFFF;
constexpr Name11 kNoName = {'N', 'O', ' ', 'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '};

void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

BytePatch Patch(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  return BytePatch{offset, {bytes.begin(), bytes.end()}};
}

// The boot sector's label field, then the backup boot sector's on FAT32.  fsck.fat reads the
// label from the first; a backup that differs it only reports.
void AddBootLabel(const FatVolume& vol, const Name11& label, std::vector<BytePatch>& out) {
  if (vol.boot_label_offset == 0) return;
  out.push_back(Patch(vol.boot_label_offset, label));
  if (vol.backup_boot_sector != 0)
    out.push_back(
        Patch(std::uint64_t{vol.backup_boot_sector} * vol.bytes_per_sector + vol.boot_label_offset,
              label));
}

std::array<std::uint8_t, 32> LabelEntry(const Name11& label, std::time_t stamp) {
  std::array<std::uint8_t, 32> entry{};
  std::copy(label.begin(), label.end(), entry.begin());
  entry[11] = kAttrVolume;
  const PackedTime t = PackLocalTime(stamp);
  entry[22] = static_cast<std::uint8_t>(t.time);
  entry[23] = static_cast<std::uint8_t>(t.time >> 8);
  entry[24] = static_cast<std::uint8_t>(t.date);
  entry[25] = static_cast<std::uint8_t>(t.date >> 8);
  return entry;
}

std::uint8_t ShortNameChecksum(const std::uint8_t* name) {
  std::uint8_t sum = 0;
  for (int i = 0; i < 11; ++i)
    sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + name[i]);
  return sum;
}

// A label may carry a long name, as mtools reads one: the long-name pieces right before its
// entry that hold its checksum.  They go with the entry, in the
// same write: left behind a deleted label they are an orphan that fsck.fat removes, and
// before a renamed one they would still name it by its old text.
void AddLongNameRemoval(const FatVolume& vol, const FatDirectory& dir, std::size_t slot,
                        std::vector<BytePatch>& out) {
  const std::uint8_t sum = ShortNameChecksum(Slot(dir, slot));
  const std::array<std::uint8_t, 1> mark{kDeletedMark};
  for (std::size_t i = slot; i-- > 0;) {
    const std::uint8_t* e = Slot(dir, i);
    if (e[0] == 0 || e[0] == kDeletedMark || (e[11] & 0x3F) != kLongNameAttr || e[13] != sum) break;
    out.push_back(Patch(SlotOffset(vol, dir, i), mark));
    if (e[0] & kLastLongNamePiece) break;  // the first piece on the disk: the chain's start
  }
}

// The slot of the volume's label: the root's first live label entry, the one every tool
// reports; SlotCount when there is none.
std::size_t LabelSlot(const FatDirectory& root) {
  for (std::size_t i = 0; i < SlotCount(root); ++i) {
    const std::uint8_t* e = Slot(root, i);
    if (e[0] == 0) break;
    if (LiveEntry(e) && (e[11] & kAttrVolume)) return i;
  }
  return SlotCount(root);
}

// FAT32 entry n = value in FAT copy `copy`, keeping its top four bits.
int AddFat32Entry(const FatVolume& vol, std::uint32_t copy, std::uint32_t n, std::uint32_t value,
                  std::vector<BytePatch>& out) {
  const std::uint64_t at = vol.fat_offset + copy * vol.fat_bytes + 4 * std::uint64_t{n};
  std::array<std::uint8_t, 4> now{};
  if (const int rc = ReadAt(vol.src, at, now); rc != kFound) return rc;
  Put32(now.data(), (Get32(now.data()) & 0xF0000000) | (value & 0x0FFFFFFF));
  out.push_back(Patch(at, now));
  return kFound;
}

// Adds one cluster to the FAT32 root, holding entry in its first slot and zeros after it.
// The cluster lies inside the image: a label write never lengthens an image whose unused
// tail was cut off.
//
// The cluster's bytes are written and flushed first, while it is still free: nothing reads
// a free cluster, and nothing may point at one whose bytes are not on the medium yet.
// Then, in the order of the patches, FAT copy by FAT copy, the cluster is claimed and
// linked to the root's chain: in one write, unless the two entries lie too far apart, and
// then claimed first.  A kill between leaves a lost cluster, which fsck.fat keeps as a file
// of its own; linked first, it would leave a root running into a free cluster that a file
// could be given next.  A kill after the first copy leaves FATs that differ, and fsck.fat
// goes by the first.  Last FSInfo counts the cluster, which fsck.fat would correct.
int AddRootCluster(const FatVolume& vol, const FatDirectory& root,
                   std::span<const std::uint8_t, 32> entry, std::vector<BytePatch>& out) {
  // The search for a free cluster starts where FSInfo says the last one was taken, as
  // the system does: on a large volume the clusters before it are all in use.
  std::array<std::uint8_t, 512> info{};
  bool have_info = false;
  const std::uint64_t info_at = std::uint64_t{vol.fsinfo_sector} * vol.bytes_per_sector;
  if (vol.fsinfo_sector != 0 && ReadAt(vol.src, info_at, info) == kFound &&
      Get32(info.data()) == kFsInfoLeadSignature && Get32(info.data() + 484) == kFsInfoSignature)
    have_info = true;
  if (vol.src.size < vol.data_offset + vol.cluster_bytes) return kGeneralFailure;
  const std::uint32_t usable = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(vol.clusters, (vol.src.size - vol.data_offset) / vol.cluster_bytes));
  std::uint32_t start = have_info ? Get32(info.data() + kFsInfoFreeCount + 4) : 2;
  if (start < 2 || start > usable + 1) start = 2;
  std::uint32_t free_cluster = 0;
  for (std::uint64_t k = 0; k < usable; ++k) {
    const auto c = static_cast<std::uint32_t>(2 + (start - 2 + k) % usable);
    std::uint32_t value = 0;
    if (const int rc = FatEntry(vol, c, value); rc != kFound) return rc;
    if (value == 0) {
      free_cluster = c;
      break;
    }
  }
  if (free_cluster == 0) return kGeneralFailure;

  std::vector<std::uint8_t> bytes(vol.cluster_bytes, 0);
  std::copy(entry.begin(), entry.end(), bytes.begin());
  if (const int rc = WriteAt(vol.src, ClusterOffset(vol, free_cluster), bytes); rc != kFound)
    return rc;
  if (const int rc = Flush(vol.src); rc != kFound) return rc;

  for (std::uint32_t copy = 0; copy < vol.fat_count; ++copy) {
    if (const int rc = AddFat32Entry(vol, copy, free_cluster, 0x0FFFFFFF, out); rc != kFound)
      return rc;
    if (const int rc = AddFat32Entry(vol, copy, root.clusters.back(), free_cluster, out);
        rc != kFound)
      return rc;
  }
  if (have_info) {
    std::uint8_t* const count = info.data() + kFsInfoFreeCount;
    if (Get32(count) != kUnknownFreeCount && Get32(count) > 0) Put32(count, Get32(count) - 1);
    Put32(count + 4, free_cluster);
    out.push_back(Patch(info_at + kFsInfoFreeCount, std::span(count, 8)));
  }
  return kFound;
}

}  // namespace

// In the order of the patches: the end marker moved on, the entry, the boot sectors last.
// A kill after the entry leaves the root's label beside the boot sector's old field; the
// repair fsck.fat makes of that copies the root's label to the boot sector.
std::uint8_t CreateFatLabel(const BlockSource& src, const Name11& label, std::time_t stamp) {
  FatVolume vol;
  if (OpenFatVolume(src, vol) != kFound) return kFail;
  FatDirectory root;
  if (ReadFatDirectory(vol, 0, root) != kFound) return kFail;
  if (LabelSlot(root) != SlotCount(root)) return kFail;  // a label exists
  std::size_t free_slot = SlotCount(root);
  bool at_end = false;
  for (std::size_t i = 0; i < SlotCount(root); ++i) {
    const std::uint8_t* e = Slot(root, i);
    if (e[0] == 0) {
      free_slot = i;
      at_end = true;
      break;
    }
    if (e[0] == kDeletedMark) {
      free_slot = i;
      break;
    }
  }

  const std::array<std::uint8_t, 32> entry = LabelEntry(label, stamp);
  std::vector<BytePatch> patches;
  if (free_slot < SlotCount(root)) {
    // The end marker moves one slot on; whatever lay after it must not come to life.  Its
    // slot lies beyond the end, so marking it first changes nothing anyone reads.
    if (at_end && free_slot + 1 < SlotCount(root) && Slot(root, free_slot + 1)[0] != 0)
      patches.push_back(BytePatch{SlotOffset(vol, root, free_slot + 1), {0}});
    patches.push_back(Patch(SlotOffset(vol, root, free_slot), entry));
  } else if (vol.type == FatType::Fat32) {
    if (AddRootCluster(vol, root, entry, patches) != kFound) return kFail;
  } else {
    return kFail;  // the fixed root is full
  }
  AddBootLabel(vol, label, patches);
  return ApplyPatches(vol.src, patches) == kFound ? 0 : kFail;
}

// The entry is rewritten where it lies, so the volume never goes without a label.  In the
// order of the patches: its long-name pieces (an entry without them is a plain label), the
// entry, the boot sectors last, for the repair argued at CreateFatLabel.
std::uint8_t RenameFatLabel(const BlockSource& src, const Name11& pattern, const Name11& label,
                            std::time_t stamp) {
  FatVolume vol;
  if (OpenFatVolume(src, vol) != kFound) return kFail;
  FatDirectory root;
  if (ReadFatDirectory(vol, 0, root) != kFound) return kFail;
  const std::size_t slot = LabelSlot(root);
  if (slot == SlotCount(root) || !MatchName11(pattern, Slot(root, slot))) return kFail;
  std::vector<BytePatch> patches;
  AddLongNameRemoval(vol, root, slot, patches);
  patches.push_back(Patch(SlotOffset(vol, root, slot), LabelEntry(label, stamp)));
  AddBootLabel(vol, label, patches);
  return ApplyPatches(vol.src, patches) == kFound ? 0 : kFail;
}

// In the order of the patches: the entries, the boot sectors last.  A kill between leaves a
// boot sector's label with none in the root, which fsck.fat's repair removes.
std::uint8_t DeleteFatLabels(const BlockSource& src, const Name11& pattern) {
  FatVolume vol;
  if (OpenFatVolume(src, vol) != kFound) return kFail;
  FatDirectory root;
  if (ReadFatDirectory(vol, 0, root) != kFound) return kFail;
  std::vector<BytePatch> patches;
  const std::uint8_t* remaining = nullptr;
  const std::array<std::uint8_t, 1> mark{kDeletedMark};
  for (std::size_t i = 0; i < SlotCount(root); ++i) {
    const std::uint8_t* e = Slot(root, i);
    if (e[0] == 0) break;
    if (!LiveEntry(e) || !(e[11] & kAttrVolume)) continue;
    if (!MatchName11(pattern, e)) {
      if (remaining == nullptr) remaining = e;
      continue;
    }
    AddLongNameRemoval(vol, root, i, patches);
    patches.push_back(Patch(SlotOffset(vol, root, i), mark));
  }
  if (patches.empty()) return kFail;
  Name11 boot = kNoName;
  if (remaining != nullptr) std::copy(remaining, remaining + 11, boot.begin());
  AddBootLabel(vol, boot, patches);
  return ApplyPatches(vol.src, patches) == kFound ? 0 : kFail;
}

}  // namespace katalox::platform
