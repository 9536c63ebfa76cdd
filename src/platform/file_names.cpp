/*
 * Finds a file or directory in a host directory by a name whose case may differ from the one on
 * disk. The lookups try the exact spelling first, and list the directory only when that fails.
 * Where several entries differ only in case, those that return a path take the smallest in byte
 * order, so the result does not hang on the listing order. The choice of a path to write builds on
 * the file lookup, so an existing file is reused under its own spelling.
 */
#include "platform/file_names.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "common/ascii_case.h"

namespace katalox::platform {
namespace {

// Keeps a lookup inside dir: a slash, "." or ".." could lead elsewhere, and a NUL would cut the
// path short. The explicit length 2 is what puts the NUL into the searched set.
bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// Follows links: a link to a file is that file, a link to a directory is a directory.
bool ExistsAsNonDirectory(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// A symbolic link that leads to no file (yet): a write through it creates one.
bool LinkToNothing(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)) &&
         !std::filesystem::exists(std::filesystem::status(path, ec));
}

}  // namespace

std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& dir,
                                                std::string_view name) {
  if (!PlainName(name)) return std::nullopt;
  const std::filesystem::path exact = dir / std::string(name);
  if (ExistsAsNonDirectory(exact)) return exact;

  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> best;
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // With "Data.cfg" and "data.cfg" present, "DATA.CFG" gives "Data.cfg", as 'D' sorts before
    // 'd'. Comparing names first spares a status call for entries that cannot win.
    if (!EqualNoCase(entry, name) || (best && entry >= *best)) continue;
    if (ExistsAsNonDirectory(it->path())) best = entry;
  }
  // A directory that fails mid-listing gives what was seen so far.
  if (!best) return std::nullopt;
  return dir / *best;
}

bool DirectoryNoCase(const std::filesystem::path& dir, std::string_view name) {
  if (!PlainName(name)) return false;
  std::error_code ec;
  if (std::filesystem::is_directory(dir / std::string(name), ec)) return true;
  // Opening the listing sets ec anew, so an error from the exact try does not end the loop.
  std::filesystem::directory_iterator it(dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (EqualNoCase(it->path().filename().string(), name) &&
        std::filesystem::is_directory(it->path(), ec)) {
      return true;
    }
  }
  return false;
}

// Takes an entry of whatever type, directories included; symlink_status does not follow links, so
// one that leads nowhere counts too.
std::optional<std::filesystem::path> EntryNoCase(const std::filesystem::path& dir,
                                                 std::string_view name) {
  if (!PlainName(name)) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path exact = dir / std::string(name);
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  std::optional<std::string> best;
  std::filesystem::directory_iterator it(dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (EqualNoCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return dir / *best;
}

std::filesystem::path PathForWrite(const std::filesystem::path& dir, std::string_view name) {
  // The result has no empty state to report a bad name with, so this throws where the lookups
  // return none.
  if (!PlainName(name)) throw std::invalid_argument("not a plain file name: " + std::string(name));
  if (auto found = FindNoCase(dir, name)) return *found;
  const std::filesystem::path exact = dir / std::string(name);
  if (LinkToNothing(exact)) return exact;
  // A link that leads nowhere is the file's name all the same, whatever its case.
  std::error_code ec;
  std::optional<std::string> best;
  std::filesystem::directory_iterator it(dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (!EqualNoCase(entry, name) || (best && entry >= *best)) continue;
    if (LinkToNothing(it->path())) best = entry;
  }
  return best ? dir / *best : exact;
}

}  // namespace katalox::platform
