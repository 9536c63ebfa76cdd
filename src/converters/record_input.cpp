#include "converters/record_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "converters/io_error.h"

namespace katalox::converters {

std::optional<RecordInput> RecordInput::Open(const std::filesystem::path& path,
                                             std::string& problem) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    problem = "not a regular file";
    return std::nullopt;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  // Swapped for something else between the look and the open.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    problem = "not a regular file";
    return std::nullopt;
  }
  return RecordInput(fd, path.filename().string());
}

RecordInput::RecordInput(RecordInput&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}

RecordInput::~RecordInput() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordInput::Next(std::span<std::uint8_t> record) {
  std::size_t got = 0;
  while (got < record.size()) {
    const ssize_t n = ::read(fd_, record.data() + got, record.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError{"reading " + name_ + ": " + std::strerror(errno)};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got == 0) return false;
  if (got < record.size()) {
    throw IoError{"reading " + name_ + ": partial last record (" + std::to_string(got) + " of " +
                  std::to_string(record.size()) + " bytes)"};
  }
  return true;
}

}  // namespace katalox::converters
