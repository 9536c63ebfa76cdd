#pragma once
// convert100: "NEWkx.dbs" (43-byte records) to the catalogue "VQMkx.dbs" (100-byte entries).

#include <filesystem>
#include <ostream>

namespace katalox::converters {

// Returns the exit status.
int RunConvert100(const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
                  bool out_is_terminal);

}  // namespace katalox::converters
