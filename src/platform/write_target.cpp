#include "platform/write_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace katalox::platform {

namespace fs = std::filesystem;

namespace {

// As many links as the kernel follows in one path before it says ELOOP.
constexpr int kMostLinks = 40;

// The text of the link at path; 0 or an errno.
int ReadLink(const fs::path& path, std::size_t size_hint, std::string& text) {
  std::size_t size = size_hint + 1 > 256 ? size_hint + 1 : 256;
  for (;;) {
    text.resize(size);
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return 0;
    }
    size *= 2;  // cut off: the link grew since it was looked at
  }
}

}  // namespace

int FollowLinks(const fs::path& path, fs::path& target) {
  target = path;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    if (links == kMostLinks) return ELOOP;
    std::string text;
    if (const int e = ReadLink(target, static_cast<std::size_t>(st.st_size), text)) return e;
    const fs::path next(text);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

bool WriteProtected(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  // A read-only file system is left to the write, which names it.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

bool SameEntry(const fs::path& a, const fs::path& b) {
  if (a.filename() != b.filename()) return false;
  struct stat da {};
  struct stat db {};
  const fs::path pa = a.has_parent_path() ? a.parent_path() : fs::path(".");
  const fs::path pb = b.has_parent_path() ? b.parent_path() : fs::path(".");
  return ::stat(pa.c_str(), &da) == 0 && ::stat(pb.c_str(), &db) == 0 && da.st_dev == db.st_dev &&
         da.st_ino == db.st_ino;
}

}  // namespace katalox::platform
