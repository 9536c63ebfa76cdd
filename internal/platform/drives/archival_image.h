#pragma once
// A diskette kept in an archival image format (sector images with per-track headers,
// compressed or not), read sector by sector and offered to the FAT reader as a run of bytes:
// ImageDisk by our own reader, the others through libdsk.  Such a drive is always
// write-protected.

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace katalox::platform {

struct ArchivalFormat;
struct ArchivalImage;

// The format of an image whose first bytes are these, or nullptr when they are not an
// archival format's signature (a raw image, an ISO 9660 one, anything else).
const ArchivalFormat* ArchivalFormatFor(std::span<const std::uint8_t> head);

// Opens the image behind fd in its format and learns its geometry from its boot sector.  The
// library's parsers trust what they read, so the whole file passes its format's structure check
// first.  0, or an error code (31 for a damaged or refused image).
int OpenArchivalImage(int fd, const ArchivalFormat& format, const struct stat& st,
                      std::shared_ptr<ArchivalImage>& out);

// Whether an open image is still the file that st describes (same file, unchanged).
bool SameArchivalFile(const ArchivalImage& image, const struct stat& st);

// The bytes the sectors add up to.
std::uint64_t ArchivalSize(const ArchivalImage& image);

// Reads bytes at offset, sector by sector, each sector read once and kept.  0, 31 outside
// the image, 30 for a sector the image does not hold or cannot give.
int ReadArchival(ArchivalImage& image, std::uint64_t offset, std::span<std::uint8_t> out);

}  // namespace katalox::platform
