#pragma once
// convert100: "NEWkx.dbs" (43-byte records) to the catalogue "VQMkx.dbs" (100-byte entries).

#include <filesystem>
#include <string>
#include <vector>

#include "converters/conversion.h"

namespace katalox::converters {

// args without the program's name; returns the exit status.
int RunConvert100(const std::vector<std::string>& args, const std::filesystem::path& dir,
                  const Console& console);

}  // namespace katalox::converters
