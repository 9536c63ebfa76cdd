#pragma once
// An input file of fixed-size records, read in file order.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace katalox::converters {

class RecordInput {
 public:
  // nullopt when the file cannot be opened for reading; problem then says why.  A name that
  // holds no regular file (a pipe, a device) is not opened: it could make the read wait for
  // ever or never end.
  static std::optional<RecordInput> Open(const std::filesystem::path& path, std::string& problem);

  RecordInput(RecordInput&& other) noexcept;
  RecordInput& operator=(RecordInput&&) = delete;
  ~RecordInput();

  // Fills record with the next one; false at the end of the file.  Throws IoError on a
  // read failure or when the file ends inside a record.
  bool Next(std::span<std::uint8_t> record);

 private:
  RecordInput(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  int fd_ = -1;
  std::string name_;  // as the file is spelt, for reports
};

}  // namespace katalox::converters
