#include "converters/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "converters/io_error.h"

namespace katalox::converters {

std::optional<ReplacementFile> ReplacementFile::Create(const std::filesystem::path& target) {
  struct stat st {};
  const bool replaces = ::stat(target.c_str(), &st) == 0;
  if (replaces) {
    if (S_ISDIR(st.st_mode) || ::access(target.c_str(), W_OK) != 0) return std::nullopt;
  }
  // Hidden, and unique to this process; a leftover of an earlier run is stepped around.
  const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path temp = target.parent_path() / (stem + "." + std::to_string(attempt));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // The replacement keeps the permissions of the file it replaces, as katalox's save does.
      if (replaces) ::fchmod(fd, st.st_mode & 07777);
      return ReplacementFile(fd, target, std::move(temp));
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, {})) {}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void ReplacementFile::Fail(const char* what) const {
  throw IoError{std::string(what) + " " + target_.filename().string() + ": " +
                std::strerror(errno)};
}

void ReplacementFile::Write(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("writing");
    }
    done += static_cast<std::size_t>(n);
  }
}

void ReplacementFile::Commit() {
  if (::fsync(fd_) != 0) Fail("writing");
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) Fail("closing");
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail("replacing");
  temp_.clear();
  // The rename itself must reach the disk too; a directory that cannot be synced is let be.
  const std::filesystem::path dir = target_.parent_path().empty() ? "." : target_.parent_path();
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
}

}  // namespace katalox::converters
