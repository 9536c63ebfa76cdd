#pragma once
// The bytes of a FAT volume: an open image file or block device, an image in memory, or an
// archival image's sectors.

#include <cstdint>
#include <span>
#include <string>

namespace katalox::platform {

struct ArchivalImage;

struct BlockSource {
  int fd = -1;                           // used when memory is empty
  std::span<const std::uint8_t> memory;  // an image held by the caller
  std::uint64_t size = 0;                // bytes that may be read
  ArchivalImage* archival = nullptr;     // used before the others; never written
};

// Reads from a file at offset until out is full or the file ends, across short reads and
// interrupted calls; got says how much came.  0, or the errno of a failed read.
int ReadFromFile(int fd, std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got);

// A name for a library that opens files by name: it reaches the very file fd is open on (the
// one the drive map checked), whatever its path names by now.
std::string NameOfOpenFile(int fd);

// 0, or an error code: out of the source's bounds (damaged), or a failed read.
int ReadAt(const BlockSource& src, std::uint64_t offset, std::span<std::uint8_t> out);
// Writes go straight to the file; a source in memory cannot be written.  0 or an error code.
int WriteAt(const BlockSource& src, std::uint64_t offset, std::span<const std::uint8_t> data);
// Flushes written bytes to the medium.
int Flush(const BlockSource& src);

}  // namespace katalox::platform
