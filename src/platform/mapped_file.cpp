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
  file.Map(*found, max_bytes);
  return file;
}

MappedFile MappedFile::OpenPath(const std::filesystem::path& path, std::size_t max_bytes) {
  MappedFile file;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    // Missing only where the directory that should hold it is there to tell.
    const std::filesystem::path dir = path.parent_path();
    std::error_code ec;
    const auto type = std::filesystem::status(dir.empty() ? "." : dir, ec).type();
    if (type == std::filesystem::file_type::directory) {
      file.path_ = path;
      file.missing_ = true;
    } else {
      file.path_ = dir;
      file.problem_ = ec ? ec.message() : std::strerror(ENOTDIR);
    }
    return file;
  }
  file.Map(path, max_bytes);
  return file;
}

void MappedFile::Map(const std::filesystem::path& path, std::size_t max_bytes) {
  path_ = path;
  int fd = -1;
  if (const int e = OpenRegular(path, O_RDONLY, fd); e != 0) {
    problem_ = OpenProblem(path, e);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    problem_ = std::strerror(errno);
  } else {
    file_size_ = static_cast<std::uint64_t>(st.st_size);
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::uint64_t>(file_size_, max_bytes));
    void* data =
        size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (data == MAP_FAILED) {
      problem_ = std::strerror(errno);
    } else {
      data_ = static_cast<const std::uint8_t*>(data);
      size_ = size;
    }
  }
  ::close(fd);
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
