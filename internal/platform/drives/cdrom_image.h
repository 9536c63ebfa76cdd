#pragma once
// A CD-ROM image (ISO 9660) as a drive: the primary volume descriptor's tree, read from its
// own directory records and given the old way, as the disk operating system's CD extension
// showed it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/dos_services.h"

namespace katalox::platform {

// Where the volume descriptors begin: block 16 of 2048 bytes, each with "CD001" at byte 1.
inline constexpr std::uint64_t kCdRomDescriptorsAt = 16 * 2048;

// fd: the image, open.  Walks the named directories (their 8.3 names, without regard to
// case; ".." never above the root) and collects the entries matching the name pattern and
// search attribute: the primary tree's names (not those of Rock Ridge or Joliet beside
// them) upper-case without the version, files read-only, directories as
// directories, each with its recording date and time as the disc was mastered; a label
// search gives the volume identifier's first 11 characters.  0, 2 when nothing matches, 3
// for a missing path, 31 for a damaged image.
int SearchCdRomImage(int fd, std::uint64_t file_size,
                     const std::vector<std::string_view>& components, std::string_view name_pattern,
                     int attr, std::vector<FoundEntry>& out);

}  // namespace katalox::platform
