#pragma once
// Writing a FAT volume's label: the root directory's label entry and the boot sector's
// label field (and FAT32's backup boot sector) kept in step, straight to the medium, so
// that a kill at any moment leaves the old label or the new one (on a large FAT32 volume,
// one that fsck.fat repairs to either).

#include <cstdint>
#include <ctime>

#include "platform/drives/block_source.h"
#include "platform/drives/fat_names.h"

namespace katalox::platform {

// Creates the label; fails (255) when the root already has one, is full, or on any error.
// stamp: the entry's write time.  0 on success.
std::uint8_t CreateFatLabel(const BlockSource& src, const Name11& label, std::time_t stamp);
// Renames the volume's label (the root's first label entry) in place when it matches
// pattern ('?' wildcards); 255 when there is none, it does not match, or on any error.
std::uint8_t RenameFatLabel(const BlockSource& src, const Name11& pattern, const Name11& label,
                            std::time_t stamp);
// Removes the root's label entries that match pattern ('?' wildcards); 255 when none did.
std::uint8_t DeleteFatLabels(const BlockSource& src, const Name11& pattern);

}  // namespace katalox::platform
