#pragma once
// An ImageDisk file laid out as the diskette's run of sectors.  One walk over the whole file
// checks every track and notes where each sector's bytes lie, so that reading a sector is a
// copy out of the file.  Pure: bytes in, the layout out.

#include <cstdint>
#include <span>
#include <vector>

namespace katalox::platform {

struct ImdSector {
  enum Kind : std::uint8_t { kMissing, kData, kFill };
  std::uint32_t at = 0;  // where its data lies in the file; for kFill the byte it repeats
  Kind kind = kMissing;  // kMissing: not on the diskette, unreadable or of another size
};

struct ImdLayout {
  std::uint32_t sector_size = 0;
  // Cylinder by cylinder, head by head, each track's sectors by their numbers from the
  // lowest one of the first track.
  std::vector<ImdSector> sectors;
};

// False for a file that is no sound IMD image or holds no track of sectors.
bool LayOutImd(std::span<const std::uint8_t> file, ImdLayout& out);

}  // namespace katalox::platform
