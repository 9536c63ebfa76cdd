#pragma once
// 8.3 names for the entries of a host directory: a name that fits is upper-cased, any other
// gets a generated short name with a numeric tail, unique within the directory.

#include <string>
#include <vector>

#include "platform/drives/fat_names.h"

namespace katalox::platform {

// The short names of a directory's entries, given in directory order.
std::vector<Name11> ShortNames(const std::vector<std::string>& names);

}  // namespace katalox::platform
