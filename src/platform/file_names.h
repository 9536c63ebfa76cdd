#pragma once
// The program's files are named as on a system that ignores case: an existing file is found
// whatever its spelling, and a new one gets the spelling the program uses.

#include <filesystem>
#include <optional>
#include <string_view>

namespace katalox::platform {

// The file in dir called name, ignoring ASCII case; an exact spelling wins, otherwise the
// matching name that sorts first (so the choice does not depend on directory order).
// Directories never match.  name is one of the program's fixed names, never a path: one
// that is empty, holds '/' or a NUL, or is "." or "..", finds nothing.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& dir,
                                                std::string_view name);

// Whether a directory (or a link to one) in dir is called name, ignoring ASCII case.
bool DirectoryNoCase(const std::filesystem::path& dir, std::string_view name);

// Whatever dir holds under name, ignoring ASCII case, as the directory lists it: a file, a
// directory, or a link that leads nowhere or in a loop.  The order of FindNoCase.
std::optional<std::filesystem::path> EntryNoCase(const std::filesystem::path& dir,
                                                 std::string_view name);

// Where a file called name is written: the existing file's path when one matches, else a
// symbolic link of that name that leads to no file (a write goes through it), else
// dir / name as given.  Throws std::invalid_argument for a name FindNoCase refuses.
std::filesystem::path PathForWrite(const std::filesystem::path& dir, std::string_view name);

}  // namespace katalox::platform
