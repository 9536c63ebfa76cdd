#pragma once
// convert43: "kx.dbs" (51-byte records) to "newkx.dbs" (43-byte records).

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "converters/conversion.h"

namespace katalox::converters {

inline constexpr std::size_t kOldRecordSize = 51;

// args without the program's name; returns the exit status.
int RunConvert43(const std::vector<std::string>& args, const std::filesystem::path& dir,
                 const Console& console);

}  // namespace katalox::converters
