#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/file_names.h"
#include "platform/files.h"

namespace katalox::platform {

namespace {

// Why path, which the directory lists, cannot be opened: in words a user can act on where
// the error number alone would mislead ("No such file or directory" for a link).
std::string OpenProblem(const std::filesystem::path& path, int error) {
  std::error_code ec;
  if (error == kNotRegularFile && std::filesystem::is_directory(path, ec)) {
    return std::strerror(EISDIR);
  }
  if (error == ENOENT && std::filesystem::is_symlink(path, ec)) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    return "broken symbolic link to " + target.string();
  }
  return ErrorText(error);
}

}  // namespace

MappedFile MappedFile::Open(const std::filesystem::path& dir, std::string_view name,
                            std::size_t max_bytes) {
  MappedFile file;
  // A name that leads to no file (a directory, a link to nothing) is one that cannot be read,
  // not a missing one.
  auto found = FindNoCase(dir, name);
  if (!found) found = EntryNoCase(dir, name);
  if (!found) {
    std::error_code ec;
    std::filesystem::directory_iterator listing(dir, ec);
    if (ec) {
      file.path_ = dir;
      file.problem_ = ec.message();
    } else {
      file.path_ = dir / std::string(name);
      file.missing_ = true;
    }
    return file;
  }
  file.path_ = *found;
  int fd = -1;
  if (const int e = OpenRegular(*found, O_RDONLY, fd); e != 0) {
    file.problem_ = OpenProblem(*found, e);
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
      problem_(std::move(other.problem_)),
      path_(std::move(other.path_)) {}

MappedFile::~MappedFile() {
  if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace katalox::platform
