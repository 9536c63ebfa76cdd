#pragma once
// A host directory as a drive: its entries given the old way (8.3 names, attributes, packed
// times), symbolic links never followed into directories, special files left out.

#include <string_view>
#include <vector>

#include "platform/dos_services.h"

namespace katalox::platform {

// dir_fd: the drive's root directory, open.  Walks the named directories (matched by their
// short names or their real names, without regard to case; ".." never above the root) and
// collects the entries matching the name pattern and search attribute.  0, 2 when nothing
// matches, 3 for a missing path, or another error code.
int SearchHostDirectory(int dir_fd, const std::vector<std::string_view>& components,
                        std::string_view name_pattern, int attr, std::vector<FoundEntry>& out);

}  // namespace katalox::platform
