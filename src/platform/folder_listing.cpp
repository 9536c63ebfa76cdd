#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace katalox::platform {

namespace {

PlaceKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return PlaceKind::kFile;
  if (S_ISDIR(mode)) return PlaceKind::kFolder;
  if (S_ISBLK(mode)) return PlaceKind::kDevice;
  return PlaceKind::kOther;
}

// st: the place itself (lstat); the kind is that of where it leads.
PlaceInfo InfoAt(int dir_fd, const char* name) {
  PlaceInfo info;
  struct stat st {};
  if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    info.error = errno == ENOENT ? 0 : errno;
    return info;
  }
  info.link = S_ISLNK(st.st_mode);
  if (info.link && ::fstatat(dir_fd, name, &st, 0) != 0) {
    info.error = errno == ENOENT ? 0 : errno;  // a link that leads nowhere
    return info;
  }
  info.kind = KindOf(st.st_mode);
  info.device = static_cast<std::uint64_t>(st.st_dev);
  info.node = static_cast<std::uint64_t>(st.st_ino);
  return info;
}

}  // namespace

PlaceInfo LookAt(const std::filesystem::path& place) {
  return InfoAt(AT_FDCWD, place.c_str());
}

int ListFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& out) {
  out.clear();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int e = errno;
    ::close(fd);
    return e;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    // Looked at from the folder's own descriptor: a long path is never built for it.
    out.push_back({entry->d_name, InfoAt(fd, entry->d_name)});
  }
  ::closedir(dir);  // closes fd
  return error;
}

}  // namespace katalox::platform
