#pragma once
// FAT images made the way a user makes them, with mkfs.fat and mtools.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace katalox::testing {

struct ShellRun {
  int status = -1;
  std::string output;  // stdout and stderr
};

// A command through the shell, with the folders of mkfs.fat and fsck.fat on the PATH.
ShellRun RunShell(const std::string& command);

// A 1.44 MB FAT image made by mkfs.fat, with label (none when empty) and the files, each
// {name, content}, copied in by mcopy (a name "SUB/F.TXT" makes the folder first).  Throws
// when a tool fails.
void MakeFatImage(const std::filesystem::path& image, const std::string& label,
                  const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace katalox::testing
