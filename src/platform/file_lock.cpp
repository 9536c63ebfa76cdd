#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files.h"

namespace katalox::platform {

namespace {

constexpr std::size_t kMostNoteBytes = 200;

// Errors that say no file can be made or locked at that place at all.
bool NoLockThere(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOLCK ||
         error == EOPNOTSUPP || error == ENOSYS;
}

// Non-blocking, so that a pipe of that name cannot hang the open; never through a link.
int OpenLockFile(const std::filesystem::path& path, bool& writable) {
  constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  writable = true;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // Another user's lock file, or a read-only place that already has one: a lock taken
    // through a descriptor open for reading counts the same.
    writable = false;
    fd = ::open(path.c_str(), O_RDONLY | kFlags);
  }
  return fd;
}

std::string ReadNote(int fd) {
  char buffer[kMostNoteBytes];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  std::string note;
  for (ssize_t i = 0; i < n && buffer[i] != '\n'; ++i) {
    // Written by another program, perhaps: nothing in it may act on a terminal.
    const char c = buffer[i];
    if (c >= ' ' && c <= '~') note += c;
  }
  return note;
}

void WriteNote(int fd, std::string_view note) {
  // Only a hint for whoever is refused: a failure here changes nothing about the lock.
  if (::ftruncate(fd, 0) != 0) return;
  std::string line = std::string(note) + " (process " + std::to_string(::getpid()) + ")";
  line = line.substr(0, kMostNoteBytes - 1) + "\n";
  [[maybe_unused]] const ssize_t n = ::pwrite(fd, line.data(), line.size(), 0);
}

}  // namespace

FileLock::~FileLock() {
  Release();
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), holder_(std::move(other.holder_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    holder_ = std::move(other.holder_);
  }
  return *this;
}

void FileLock::Release() {
  // Closing the only descriptor of the open file lets the lock go.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

FileLock::Outcome FileLock::Take(const std::filesystem::path& path, std::string_view note) {
  Release();
  error_ = 0;
  holder_.clear();
  bool writable = true;
  const int fd = OpenLockFile(path, writable);
  if (fd < 0) {
    error_ = errno;
    return NoLockThere(error_) ? Outcome::kUnavailable : Outcome::kFailed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = ::fstat(fd, &st) != 0 ? errno : kNotRegularFile;
    ::close(fd);
    return Outcome::kFailed;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    error_ = errno;
    if (error_ == EWOULDBLOCK) holder_ = ReadNote(fd);
    ::close(fd);
    if (error_ == EWOULDBLOCK) return Outcome::kHeld;
    return NoLockThere(error_) ? Outcome::kUnavailable : Outcome::kFailed;
  }
  if (writable) WriteNote(fd, note);
  fd_ = fd;
  return Outcome::kTaken;
}

}  // namespace katalox::platform
