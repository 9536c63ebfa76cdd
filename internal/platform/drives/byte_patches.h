#pragma once
// Changes to a medium's bytes made together: in one write where they lie close enough
// together, so that a program killed on the way leaves all of them or none.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/drives/block_source.h"

namespace katalox::platform {

struct BytePatch {
  std::uint64_t offset = 0;
  std::vector<std::uint8_t> bytes;
};

// The most bytes one write rewrites: the patches with everything between them, read and
// written back.  On a diskette that is the boot sector, both FATs and the root, some 10 KB;
// on FAT32 it is both FATs, which a large volume cannot afford (a label write that moved
// gigabytes).  4 MB takes about a second on the slowest flash memory.
inline constexpr std::uint64_t kOneWriteLimit = 4ull << 20;

// Writes the patches, later ones over earlier ones where they overlap, and flushes them to
// the medium: all in one write where their span allows, otherwise consecutive ones together
// as long as the span they share does, one such write after another, each flushed.  The
// caller orders them so that a kill between two of those writes leaves a volume that a
// checker repairs to the old state or the new one.  0 or an error code.
int ApplyPatches(const BlockSource& src, std::span<const BytePatch> patches);

}  // namespace katalox::platform
