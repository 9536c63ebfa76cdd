/*
 * Answers a DOS-style file search from a host directory. The search steps through the path
 * components, holding one open descriptor per level, and lists each directory it steps down from
 * to find the next component by short or real name. The directory it ends in is listed the same
 * way, and its entries become found records that are kept if attribute and pattern both match.
 * Listing and opening work relative to descriptors, so the process's current directory plays no
 * part.
 */
#include "platform/drives/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "common/ascii_case.h"
#include "platform/drives/dos_time.h"
#include "platform/drives/fat_names.h"
#include "platform/drives/short_names.h"

namespace katalox::platform {
namespace {

// real_name is what the host calls need; name is the 8.3 form, filled in only after the whole
// directory has been read. For a link to a file, st describes the target.
struct HostEntry {
  std::string real_name;
  Name11 name{};
  struct stat st {};
  bool directory = false;
};

// Owns one descriptor. Copying is deleted because two owners would close the same number twice;
// moving leaves -1 behind, which the destructor passes over, so the path vector can grow.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    // The old descriptor goes to o and is closed when o is destroyed.
    std::swap(fd_, o.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

int ErrnoCode(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
      return kAccessDenied;
    case EIO:
      return kReadFault;
    case ENOENT:
    case ENOTDIR:
      return kPathNotFound;
    default:
      return kDriveNotReady;
  }
}

// The listed entries of the directory, in the order the file system gives them.
int ListDirectory(int dir_fd, std::vector<HostEntry>& entries) {
  entries.clear();
  // A descriptor of its own, so the listing starts at the beginning.
  const int dup_fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dup_fd < 0) return ErrnoCode(errno);
  DIR* d = fdopendir(dup_fd);
  // fdopendir takes over dup_fd only when it succeeds, so here it is closed by hand, with errno
  // saved first because close may change it.
  if (d == nullptr) {
    const int e = errno;
    close(dup_fd);
    return ErrnoCode(e);
  }
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* de = readdir(d)) {
    const std::string_view n = de->d_name;
    if (n == "." || n == "..") continue;
    HostEntry e;
    e.real_name = n;
    if (fstatat(dir_fd, de->d_name, &e.st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(e.st.st_mode)) {
      // A link is listed as the file it names, never as a directory.
      if (fstatat(dir_fd, de->d_name, &e.st, 0) != 0 || !S_ISREG(e.st.st_mode)) continue;
    }
    if (S_ISDIR(e.st.st_mode)) {
      e.directory = true;
    } else if (!S_ISREG(e.st.st_mode)) {
      continue;  // sockets, FIFOs, devices
    }
    names.push_back(e.real_name);
    entries.push_back(std::move(e));
    errno = 0;
  }
  const int read_error = errno;
  closedir(d);
  if (read_error != 0) return ErrnoCode(read_error);
  // names and entries were filled in step, so shorts[i] belongs to entries[i].
  const std::vector<Name11> shorts = ShortNames(names);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].name = shorts[i];
  return kFound;
}

FoundEntry ToFound(const Name11& name, const struct stat& st, bool directory, bool hidden) {
  FoundEntry f;
  f.name = FormatName11(name.data(), false);
  f.attr = directory ? kAttrDirectory : kAttrArchive;
  if (hidden) f.attr |= kAttrHidden;
  // Only the owner's write bit counts: mode 0444 shows as read-only, 0644 does not, whichever user
  // runs the program.
  if (!(st.st_mode & S_IWUSR)) f.attr |= kAttrReadOnly;
  if (!directory) {
    // A file too large for 32 bits gets the greatest value they hold: 5 GiB shows as 4294967295,
    // where a plain cast would wrap to 1 GiB.
    f.size = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), 0xFFFFFFFFu));
  }
  const PackedTime t = PackLocalTime(st.st_mtime);
  f.date = t.date;
  f.time = t.time;
  f.device = static_cast<std::uint64_t>(st.st_dev);
  f.node = static_cast<std::uint64_t>(st.st_ino);
  return f;
}

}  // namespace

// The label test comes after the walk, so a label search under a missing path gives kPathNotFound,
// not kFileNotFound.
int SearchHostDirectory(int dir_fd, const std::vector<std::string_view>& components,
                        std::string_view name_pattern, int attr, std::vector<FoundEntry>& out) {
  out.clear();
  // The directories from the drive's root down.
  std::vector<Fd> path;
  // A duplicate, so that path can close every descriptor it holds while the caller's dir_fd stays
  // open.
  path.emplace_back(fcntl(dir_fd, F_DUPFD_CLOEXEC, 0));
  if (path.back().get() < 0) return ErrnoCode(errno);
  std::vector<HostEntry> entries;
  for (const std::string_view component : components) {
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      // Dropping the last descriptor uncovers the parent the walk came through. At the root
      // nothing happens, so the components A, .., .., B lead to B under the root.
      if (path.size() > 1) path.pop_back();
      continue;
    }
    if (const int rc = ListDirectory(path.back().get(), entries); rc != kFound) return rc;
    const Name11 wanted = PatternToName11(component);
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const HostEntry& e) {
      return e.directory && (e.name == wanted || EqualNoCase(e.real_name, component));
    });
    if (it == entries.end()) return kPathNotFound;
    // O_NOFOLLOW makes the open fail if a link has taken the directory's place since the listing.
    const int next = openat(path.back().get(), it->real_name.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return ErrnoCode(errno);
    path.emplace_back(next);
  }

  // A host directory has no volume label.
  if (LabelSearch(attr)) return kFileNotFound;
  const int here = path.back().get();
  if (const int rc = ListDirectory(here, entries); rc != kFound) return rc;
  const Name11 pattern = PatternToName11(name_pattern);
  // What counts is the depth after the walk: the components A, .. end at size 1 and get no dot
  // entries.
  if (path.size() > 1) {
    // A subdirectory begins with its own entry and its parent's, as on a diskette.
    struct stat self {
    }, parent{};
    if (fstatat(here, ".", &self, 0) == 0 && fstatat(here, "..", &parent, 0) == 0) {
      Name11 dot;
      dot.fill(' ');
      dot[0] = '.';
      Name11 dotdot = dot;
      dotdot[1] = '.';
      for (auto [name, st] : {std::pair{dot, self}, std::pair{dotdot, parent}}) {
        if (AttributeMatches(attr, kAttrDirectory) && MatchName11(pattern, name.data()))
          out.push_back(ToFound(name, st, true, false));
      }
    }
  }
  for (const HostEntry& e : entries) {
    // A leading dot in the real name makes the entry hidden, which must be set before the
    // attributes are tested.
    const FoundEntry f = ToFound(e.name, e.st, e.directory, e.real_name.front() == '.');
    if (AttributeMatches(attr, f.attr) && MatchName11(pattern, e.name.data())) out.push_back(f);
  }
  return out.empty() ? kFileNotFound : kFound;
}

}  // namespace katalox::platform
