/*
 * Reads a file record by record through a descriptor that the object owns from Open until its
 * destructor. The caller's span sets the record size, so calls to Next must keep to one size.
 */
#include "converters/record_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "converters/io_error.h"
#include "platform/files.h"

namespace katalox::converters {

std::optional<RecordInput> RecordInput::Open(const std::filesystem::path& path,
                                             std::string& problem) {
  int fd = -1;
  if (const int e = platform::OpenRegular(path, O_RDONLY, fd); e != 0) {
    problem = platform::ErrorText(e);
    return std::nullopt;
  }
  return RecordInput(fd, path.filename().string());
}

// The -1 left behind keeps the moved-from object from closing the descriptor its successor now
// owns.
RecordInput::RecordInput(RecordInput&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}

RecordInput::~RecordInput() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordInput::Next(std::span<std::uint8_t> record) {
  std::size_t got = 0;
  while (got < record.size()) {
    // read may return less than was asked for, so each round asks for the rest: after 20 of 51
    // bytes, 31 more.
    const ssize_t n = ::read(fd_, record.data() + got, record.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError{"reading " + name_ + ": " + std::strerror(errno)};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Only an end exactly between two records counts as the normal end.
  if (got == 0) return false;
  if (got < record.size()) {
    throw IoError{"reading " + name_ + ": partial last record (" + std::to_string(got) + " of " +
                  std::to_string(record.size()) + " bytes)"};
  }
  return true;
}

}  // namespace katalox::converters
