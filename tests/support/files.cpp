/*
 * Small helpers that read, write and list files in one call, and one that yields a process id
 * already given back to the system.
 */
#include "support/files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace katalox::testing {

// A file that cannot be opened gives an empty string.
std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::set<std::string> FileNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

pid_t GonePid() {
  const pid_t pid = ::fork();
  // Leaves at once, without running exit handlers or flushing output buffers copied from the
  // parent.
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace katalox::testing
