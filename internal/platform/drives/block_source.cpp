/*
 * Serves byte ranges of a medium that is an archival image, bytes in memory or an open file, tried
 * in that order. Reads and writes check the range against src.size before touching the medium.
 * File transfers pass explicit offsets, so the descriptor's own position plays no part.
 */
#include "platform/drives/block_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_services.h"
#include "platform/drives/archival_image.h"

namespace katalox::platform {

// Returns 0 or an errno value, not a DOS code; end of file is a success that leaves got short, so
// callers compare it with what they asked for.
int ReadFromFile(int fd, std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) {
  got = 0;
  while (got < out.size()) {
    const ssize_t n =
        pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

std::string NameOfOpenFile(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

int ReadAt(const BlockSource& src, std::uint64_t offset, std::span<std::uint8_t> out) {
  // Subtracting after the first test cannot wrap: with size 1000 and offset 900, 100 bytes pass
  // and 101 fail.
  if (offset > src.size || out.size() > src.size - offset) return kGeneralFailure;
  if (out.empty()) return kFound;
  if (src.archival != nullptr) return ReadArchival(*src.archival, offset, out);
  if (!src.memory.empty()) {
    std::memcpy(out.data(), src.memory.data() + offset, out.size());
    return kFound;
  }
  std::size_t got = 0;
  if (ReadFromFile(src.fd, offset, out, got) != 0) return kReadFault;
  return got == out.size() ? kFound
                           : kGeneralFailure;  // short: the medium is shorter than it claimed
}

int WriteAt(const BlockSource& src, std::uint64_t offset, std::span<const std::uint8_t> data) {
  if (src.archival != nullptr || !src.memory.empty() || src.fd < 0) return kAccessDenied;
  if (offset > src.size || data.size() > src.size - offset) return kGeneralFailure;
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n =
        pwrite(src.fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // A write of no bytes counts as failure, or the loop might never end; bytes already written
    // stay.
    if (n <= 0) return kGeneralFailure;
    done += static_cast<std::size_t>(n);
  }
  return kFound;
}

int Flush(const BlockSource& src) {
  if (src.archival != nullptr || src.fd < 0) return kAccessDenied;
  return fsync(src.fd) == 0 ? kFound : kGeneralFailure;
}

}  // namespace katalox::platform
