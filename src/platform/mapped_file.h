#pragma once
// A file of the program directory mapped for reading: its bytes without a copy, for the
// lookup commands, which read a whole catalogue and print at once.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace katalox::platform {

class MappedFile {
 public:
  // The file called name in dir, found without regard to case, its first max_bytes mapped
  // (a huge file is never read whole).  Never blocks: a name that holds no regular file (a
  // pipe, a device) cannot be read.
  static MappedFile Open(const std::filesystem::path& dir, std::string_view name,
                         std::size_t max_bytes);
  // The file at path exactly as spelt, for a file the user names: missing when nothing is
  // there but its directory is.
  static MappedFile OpenPath(const std::filesystem::path& path, std::size_t max_bytes);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&&) = delete;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Nothing in dir is called name (or nothing is at path), and dir could be listed to tell.
  bool missing() const { return missing_; }
  // Why the file cannot be read ("Permission denied", "Is a directory", "broken symbolic
  // link to real.dbs"), empty when it can; a missing file is not a problem here.
  const std::string& problem() const { return problem_; }
  // What the problem concerns: the file as it is spelt, or dir when it cannot be listed.
  const std::filesystem::path& path() const { return path_; }
  // The mapped bytes: the whole file, or its first max_bytes.
  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
  std::uint64_t file_size() const { return file_size_; }

 private:
  MappedFile() = default;
  void Map(const std::filesystem::path& path, std::size_t max_bytes);
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::uint64_t file_size_ = 0;
  bool missing_ = false;
  std::string problem_;
  std::filesystem::path path_;
};

}  // namespace katalox::platform
