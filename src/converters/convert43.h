#pragma once
// convert43: "kx.dbs" (51-byte records) to "newkx.dbs" (43-byte records).

#include <cstddef>
#include <filesystem>
#include <ostream>

namespace katalox::converters {

inline constexpr std::size_t kOldRecordSize = 51;

// Returns the exit status.
int RunConvert43(const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
                 bool out_is_terminal);

}  // namespace katalox::converters
