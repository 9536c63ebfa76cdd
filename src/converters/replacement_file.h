#pragma once
// An output that takes the place of the file of its name only once it is complete: it is
// written under a temporary name beside it, flushed to disk and renamed over the old file.
// Until then, and after any failure, the old file stands as it was.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace katalox::converters {

class ReplacementFile {
 public:
  // nullopt when no file can be written at target: its directory refuses a new file, or
  // target is a directory or a write-protected file.
  static std::optional<ReplacementFile> Create(const std::filesystem::path& target);

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ~ReplacementFile();  // an output never committed leaves no trace

  // Both throw IoError.
  void Write(std::span<const std::uint8_t> bytes);
  void Commit();

 private:
  ReplacementFile(int fd, std::filesystem::path target, std::filesystem::path temp)
      : fd_(fd), target_(std::move(target)), temp_(std::move(temp)) {}
  [[noreturn]] void Fail(const char* what) const;

  int fd_ = -1;
  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty once renamed into place
};

}  // namespace katalox::converters
