#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/ascii_case.h"
#include "platform/file_names.h"
#include "platform/write_all.h"
#include "platform/write_target.h"

namespace katalox::platform {

namespace fs = std::filesystem;

std::string ErrorText(int error) {
  switch (error) {
    case kNotRegularFile:
      return "not a regular file";
    case kWriteProtected:
      return "write-protected";
    case kBackupIsTheFile:
      return "the file and its backup are one";
    default:
      return std::strerror(error);
  }
}

std::string FileStatus::Describe() const {
  std::string text = step;
  if (!file.empty()) text += " " + file;
  return text + ": " + ErrorText(error);
}

int OpenRegular(const fs::path& path, int flags, int& fd) {
  fd = -1;
  // Looked at before it is opened: opening some devices acts on them (a tape rewinds).
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) return kNotRegularFile;
  fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  const int e = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : kNotRegularFile;
  if (e != 0) {
    ::close(fd);
    fd = -1;
  }
  return e;
}

int SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int e = 0;
  if (::fsync(fd) != 0 && errno != EINVAL) e = errno;  // some file systems cannot
  ::close(fd);
  return e;
}

namespace {

// The fault hook first, so a test can make any single step fail or stop the program there.
int Fault(Machine& m, std::string_view step, const fs::path& file) {
  if (!m.file_fault) return 0;
  return m.file_fault(std::string(step) + " " + file.filename().string());
}

// Without a machine (a converter) there is no hook.
int Fault(Machine* m, std::string_view step, const fs::path& file) {
  return m != nullptr ? Fault(*m, step, file) : 0;
}

FileStatus Failed(std::string_view step, const fs::path& file, int error) {
  return {error, std::string(step), file.filename().string()};
}

// Reads to the end, or EFBIG past max_bytes with the first max_bytes kept.
int ReadAll(int fd, std::vector<std::uint8_t>& out, std::size_t max_bytes) {
  out.clear();
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0)
    out.reserve(std::min(static_cast<std::size_t>(st.st_size), max_bytes));
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    const auto room = max_bytes - out.size();
    if (static_cast<std::size_t>(n) > room) {
      out.insert(out.end(), buffer, buffer + room);
      return EFBIG;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
}

// Temporaries start with a dot and carry the process id, so they never match a program
// file's name and two runs in one directory do not meet: "." base ".tmp" pid "-" attempt.
constexpr std::string_view kTempMark = ".tmp";
constexpr int kMostAttempts = 100;

fs::path TempName(const fs::path& dir, std::string_view base, int attempt) {
  return dir / ("." + std::string(base) + std::string(kTempMark) + std::to_string(::getpid()) +
                "-" + std::to_string(attempt));
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id in a temporary's name made for one of names, or 0 when the name is not
// one TempName makes.
long TempOwner(std::string_view file, std::initializer_list<std::string_view> names) {
  for (const std::string_view base : names) {
    if (file.size() <= 1 + base.size() + kTempMark.size() || file[0] != '.') continue;
    if (!EqualNoCase(file.substr(1, base.size()), base)) continue;
    std::string_view rest = file.substr(1 + base.size());
    if (rest.substr(0, kTempMark.size()) != kTempMark) continue;
    rest.remove_prefix(kTempMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) continue;
    const std::string_view pid = rest.substr(0, dash);
    if (!AllDigits(pid) || !AllDigits(rest.substr(dash + 1)) || pid[0] == '0') continue;
    return std::stol(std::string(pid));
  }
  return 0;
}

// A process we may not signal still runs.
bool ProcessRuns(long pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Opens a fresh temporary beside target, with target's permissions.
FileStatus OpenTemp(Machine* m, const fs::path& target, int& fd, fs::path& temp) {
  fd = -1;
  if (int e = Fault(m, "create", target)) return Failed("create", target, e);
  fd = CreateTemporary(target.parent_path(), target.filename().string(), temp);
  if (fd < 0) return Failed("create", target, errno);
  // The replacement keeps the permissions of the file it replaces.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  return {};
}

// A failed write closes the temporary (fd becomes -1).
FileStatus WriteToTemp(Machine* m, const fs::path& target, int& fd,
                       std::span<const std::uint8_t> bytes) {
  int e = Fault(m, "write", target);
  if (e == 0) e = WriteAll(fd, bytes);
  if (e != 0) {
    ::close(std::exchange(fd, -1));
    return Failed("write", target, e);
  }
  return {};
}

// Flushes the temporary to disk and closes it (fd becomes -1).
FileStatus CloseTemp(Machine* m, const fs::path& target, int& fd) {
  int e = Fault(m, "flush", target);
  if (e == 0 && ::fsync(fd) != 0) e = errno;
  if (e != 0) {
    ::close(std::exchange(fd, -1));
    return Failed("flush", target, e);
  }
  e = Fault(m, "close", target);
  if (::close(std::exchange(fd, -1)) != 0 && e == 0) e = errno;
  if (e != 0) return Failed("close", target, e);
  return {};
}

// Writes bytes into a fresh temporary in dir and flushes it to disk.
FileStatus WriteTemp(Machine& m, const fs::path& target, std::span<const std::uint8_t> bytes,
                     fs::path& temp) {
  int fd = -1;
  FileStatus status = OpenTemp(&m, target, fd, temp);
  if (status.ok()) status = WriteToTemp(&m, target, fd, bytes);
  if (status.ok()) status = CloseTemp(&m, target, fd);
  return status;
}

FileStatus RenameOver(Machine* m, const fs::path& from, const fs::path& to) {
  int e = Fault(m, "rename", to);
  if (e == 0 && ::rename(from.c_str(), to.c_str()) != 0) e = errno;
  if (e != 0) return Failed("rename", to, e);
  return {};
}

// Makes the renames durable.  File systems that cannot flush a directory say EINVAL.
FileStatus FlushDirectory(Machine* m, const fs::path& file) {
  int e = Fault(m, "flush directory", file);
  if (e == 0) e = SyncDirectory(file.parent_path());
  if (e != 0) return Failed("flush directory", file, e);
  return {};
}

bool LinksUnsupported(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EMLINK ||
         error == ENOSYS || error == EXDEV;
}

// A second name for the current content of file, ready to be renamed to the backup name.
FileStatus KeepCopy(Machine& m, const fs::path& file, const fs::path& backup, fs::path& temp) {
  int e = Fault(m, "link", backup);
  for (int attempt = 0; e == 0; ++attempt) {
    temp = TempName(backup.parent_path(), backup.filename().string(), attempt);
    if (::link(file.c_str(), temp.c_str()) == 0) return {};
    e = errno;
    if (e == EEXIST && attempt < kMostAttempts) e = 0;
  }
  temp.clear();
  if (!LinksUnsupported(e)) return Failed("link", backup, e);

  std::vector<std::uint8_t> old;
  int fd = -1;
  e = Fault(m, "copy", backup);
  if (e == 0) e = OpenRegular(file, O_RDONLY, fd);
  if (e == 0) {
    e = ReadAll(fd, old, SIZE_MAX);
    ::close(fd);
  }
  if (e != 0) return Failed("copy", backup, e);
  return WriteTemp(m, backup, old, temp);
}

void RemoveTemp(fs::path& temp) {
  if (!temp.empty()) ::unlink(temp.c_str());
  temp.clear();
}

// Where a replacing write of path goes: through its links, so that they stay links, and
// nowhere when the file is write-protected.
FileStatus WriteTarget(const fs::path& path, fs::path& target) {
  if (const int e = FollowLinks(path, target)) return Failed("create", path, e);
  if (WriteProtected(target)) return Failed("write", target, kWriteProtected);
  return {};
}

// Whether the backup's place may take the old content of target.  A link there is replaced,
// never written through.  keep becomes false when the backup is already a second name of
// target's content, which the replacement leaves with it.
FileStatus CheckBackup(const fs::path& target, const fs::path& backup, bool& keep) {
  struct stat b {};
  struct stat t {};
  if (::lstat(backup.c_str(), &b) != 0 || S_ISLNK(b.st_mode)) return {};
  if (WriteProtected(backup)) return Failed("write", backup, kWriteProtected);
  if (::stat(target.c_str(), &t) != 0 || t.st_dev != b.st_dev || t.st_ino != b.st_ino) return {};
  // A link that ends at the backup itself: the new content would take the old one's place.
  if (SameEntry(target, backup)) return Failed("link", backup, kBackupIsTheFile);
  keep = false;
  return {};
}

}  // namespace

void IgnoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

std::optional<fs::path> FindFile(const Machine& m, std::string_view name) {
  return FindNoCase(m.dir, name);
}

namespace {

// m is null before there is a machine: no fault hook then.
FileStatus ReadIn(Machine* m, const fs::path& dir, std::string_view name,
                  std::vector<std::uint8_t>& out, std::size_t max_bytes, bool for_update) {
  out.clear();
  const auto found = FindNoCase(dir, name);
  const fs::path path = found.value_or(dir / fs::path(std::string(name)));
  int e = Fault(m, "open", path);
  // A directory of that name is a file that cannot be read, not a missing one.
  if (e == 0 && !found) e = DirectoryNoCase(dir, name) ? EISDIR : ENOENT;
  int fd = -1;
  if (e == 0) e = OpenRegular(path, for_update ? O_RDWR : O_RDONLY, fd);
  // Root may open any file for writing; a file without write permission is still refused.
  if (e == 0 && for_update && WriteProtected(path)) {
    ::close(std::exchange(fd, -1));
    e = kWriteProtected;
  }
  if (e != 0) return Failed("open", path, e);
  e = Fault(m, "read", path);
  if (e == 0) e = ReadAll(fd, out, max_bytes);
  ::close(fd);
  if (e == 0) return {};
  if (e != EFBIG) out.clear();  // past the limit, what was read is kept
  return Failed("read", path, e);
}

}  // namespace

FileStatus ReadWholeFile(Machine& m, std::string_view name, std::vector<std::uint8_t>& out,
                         std::size_t max_bytes, bool for_update) {
  return ReadIn(&m, m.dir, name, out, max_bytes, for_update);
}

FileStatus ReadWholeFileIn(const fs::path& dir, std::string_view name,
                           std::vector<std::uint8_t>& out, std::size_t max_bytes) {
  return ReadIn(nullptr, dir, name, out, max_bytes, false);
}

FileStatus CreateEmptyFile(Machine& m, std::string_view name) {
  const fs::path path = PathForWrite(m.dir, name);
  int e = Fault(m, "create", path);
  int fd = -1;
  if (e == 0) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) e = errno;
  }
  if (e != 0) return Failed("create", path, e);
  if (::close(fd) != 0) return Failed("create", path, errno);
  return {};
}

FileStatus ReplaceFile(Machine& m, std::string_view name, std::span<const std::uint8_t> bytes) {
  fs::path target, temp;
  FileStatus status = WriteTarget(PathForWrite(m.dir, name), target);
  if (status.ok()) status = WriteTemp(m, target, bytes, temp);
  if (status.ok()) status = RenameOver(&m, temp, target);
  if (!status.ok()) {
    RemoveTemp(temp);
    return status;
  }
  return FlushDirectory(&m, target);
}

FileStatus ReplaceFileKeepingBackup(Machine& m, std::string_view name, std::string_view backup,
                                    std::span<const std::uint8_t> bytes) {
  bool keep_old = FindFile(m, name).has_value();
  fs::path target;
  FileStatus status = WriteTarget(PathForWrite(m.dir, name), target);
  const fs::path backup_target = PathForWrite(m.dir, backup);
  if (status.ok() && keep_old) status = CheckBackup(target, backup_target, keep_old);
  fs::path new_temp, old_temp;

  // Everything that can fail for want of space comes before the first rename.
  if (status.ok()) status = WriteTemp(m, target, bytes, new_temp);
  if (status.ok() && keep_old) status = KeepCopy(m, target, backup_target, old_temp);
  if (status.ok() && keep_old) status = RenameOver(&m, old_temp, backup_target);
  if (status.ok()) old_temp.clear();
  if (status.ok()) status = RenameOver(&m, new_temp, target);
  if (!status.ok()) {
    RemoveTemp(new_temp);
    RemoveTemp(old_temp);
    return status;
  }
  // A link's target may lie in another directory than the backup.
  if (keep_old && target.parent_path() != backup_target.parent_path()) {
    status = FlushDirectory(&m, backup_target);
    if (!status.ok()) return status;
  }
  return FlushDirectory(&m, target);
}

FileReplacement::FileReplacement(const fs::path& target, Machine* m) : m_(m) {
  status_ = WriteTarget(target, target_);
  if (status_.ok()) status_ = OpenTemp(m_, target_, fd_, temp_);
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  RemoveTemp(temp_);
}

FileStatus FileReplacement::Write(std::span<const std::uint8_t> bytes) {
  if (status_.ok()) status_ = WriteToTemp(m_, target_, fd_, bytes);
  return status_;
}

FileStatus FileReplacement::Commit() {
  if (status_.ok()) status_ = CloseTemp(m_, target_, fd_);
  if (status_.ok()) status_ = RenameOver(m_, temp_, target_);
  if (!status_.ok()) return status_;
  temp_.clear();
  status_ = FlushDirectory(m_, target_);
  return status_;
}

int CreateTemporary(const fs::path& dir, std::string_view base, fs::path& temp) {
  for (int attempt = 0;; ++attempt) {
    temp = TempName(dir, base, attempt);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST || attempt >= kMostAttempts) {
      const int e = errno;
      temp.clear();
      errno = e;
      return -1;
    }
  }
}

int RemoveLeftoverTemporaries(Machine& m, std::initializer_list<std::string_view> names) {
  int removed = RemoveLeftoverTemporaries(m.dir, names);
  // A write through a link leaves its temporary beside the link's target.
  for (const std::string_view name : names) {
    const fs::path path = PathForWrite(m.dir, name);
    fs::path target;
    if (FollowLinks(path, target) != 0 || target == path) continue;
    const std::string base = target.filename().string();
    removed += RemoveLeftoverTemporaries(target.parent_path(), {base});
  }
  return removed;
}

int RemoveLeftoverTemporaries(const fs::path& dir, std::initializer_list<std::string_view> names) {
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const long pid = TempOwner(file, names);
    if (pid == 0 || ProcessRuns(pid)) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace katalox::platform
