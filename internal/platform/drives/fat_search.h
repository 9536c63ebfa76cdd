#pragma once
// The directory search over a FAT volume.

#include <string_view>
#include <vector>

#include "platform/drives/block_source.h"
#include "platform/dos_services.h"

namespace katalox::platform {

// The entries of the named directory that match the name pattern and search attribute, in
// on-disk order; a label search gives the root's first label.  0, 2 when nothing matches,
// 3 for a missing path, 31 for a damaged volume, 30 for a failed read.
int SearchFatVolume(const BlockSource& src, const std::vector<std::string_view>& components,
                    std::string_view name_pattern, int attr, std::vector<FoundEntry>& out);

}  // namespace katalox::platform
