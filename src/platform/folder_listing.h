#pragma once
// What lies at a place of the host's file system, and the entries of a folder: for the shell
// commands that walk a user's folders of disk images.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace katalox::platform {

enum class PlaceKind {
  kMissing,  // nothing there, or a link that leads nowhere
  kFile,     // a regular file
  kFolder,
  kDevice,  // a block device, which may hold a medium
  kOther,   // a pipe, a socket, a character device
};

struct PlaceInfo {
  PlaceKind kind = PlaceKind::kMissing;
  bool link = false;  // the name itself is a symbolic link (kind is what it leads to)
  std::uint64_t device = 0;
  std::uint64_t node = 0;
  int error = 0;  // why it could not be looked at, for kMissing; 0 when it is simply absent
};

// The place, its links followed.
PlaceInfo LookAt(const std::filesystem::path& place);

struct FolderEntry {
  std::string name;
  PlaceInfo info;
};

// The entries of folder, "." and ".." left out, in the order the folder lists them.  0, or
// the errno of a folder that cannot be read.
int ListFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& out);

}  // namespace katalox::platform
