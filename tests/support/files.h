#pragma once
// Whole files and directory listings for tests that check what the program left on disk.

#include <sys/types.h>

#include <filesystem>
#include <set>
#include <string>

namespace katalox::testing {

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
std::set<std::string> FileNames(const std::filesystem::path& dir);
// A process id that no process has: a child's, once it has been reaped.
pid_t GonePid();

}  // namespace katalox::testing
