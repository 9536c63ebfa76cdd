/*
 * Asks getcwd() for the working directory, with a larger buffer while the path does not fit, and
 * turns any other failure into a sentence for the user.
 */
#include "platform/program_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace katalox::platform {

std::optional<std::filesystem::path> ProgramDirectory(std::string& problem) {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only ERANGE is cured by more room; doubling from 4096 ends at 1 MiB, where even ERANGE is
    // reported.
    if (errno == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    problem = errno == ENOENT ? "katalox: the current directory has been deleted; "
                                "start katalox in the directory that is to hold the catalogue"
                              : std::string("katalox: cannot find the current directory: ") +
                                    std::strerror(errno);
    return std::nullopt;
  }
  return std::filesystem::path(buffer.data());
}

}  // namespace katalox::platform
