#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file_names.h"
#include "platform/files.h"

namespace katalox::platform {

MappedFile MappedFile::Open(const std::filesystem::path& dir, std::string_view name,
                            std::size_t max_bytes) {
  MappedFile file;
  const auto found = FindNoCase(dir, name);
  if (!found) {
    // A directory of that name is a file that cannot be read, not a missing one.
    if (DirectoryNoCase(dir, name)) {
      file.problem_ = std::strerror(EISDIR);
    } else {
      file.missing_ = true;
    }
    return file;
  }
  int fd = -1;
  if (const int e = OpenRegular(*found, O_RDONLY, fd); e != 0) {
    if (e == ENOENT) {
      file.missing_ = true;
    } else {
      file.problem_ = ErrorText(e);
    }
    return file;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    file.problem_ = std::strerror(errno);
  } else {
    file.file_size_ = static_cast<std::uint64_t>(st.st_size);
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.file_size_, max_bytes));
    void* data =
        size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (data == MAP_FAILED) {
      file.problem_ = std::strerror(errno);
    } else {
      file.data_ = static_cast<const std::uint8_t*>(data);
      file.size_ = size;
    }
  }
  ::close(fd);
  return file;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      file_size_(other.file_size_),
      missing_(other.missing_),
      problem_(std::move(other.problem_)) {}

MappedFile::~MappedFile() {
  if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace katalox::platform
