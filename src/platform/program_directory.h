#pragma once
// The directory katalox keeps its files in: the current directory it was started in.

#include <filesystem>
#include <optional>
#include <string>

namespace katalox::platform {

// The current directory, or nothing with problem saying why it cannot be used (it has been
// deleted, or cannot be reached).
std::optional<std::filesystem::path> ProgramDirectory(std::string& problem);

}  // namespace katalox::platform
