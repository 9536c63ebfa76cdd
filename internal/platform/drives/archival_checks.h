#pragma once
// Whole-file structure checks of the archival diskette image formats that libdsk reads, made
// before it sees a file: its readers trust every count and length they meet.  Pure: bytes
// in, a verdict out.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/drives/track_stepping.h"

namespace katalox::platform {

inline constexpr std::string_view kApriDiskSignature{"ACT Apricot disk image\x1a\x04", 24};

// Diskettes and the few hard-disk images these formats hold stay far below this; a larger
// file or geometry is a damaged one, never decompressed or mapped.
inline constexpr std::uint64_t kLargestArchivalImage = 64ull << 20;

// The sector sizes a diskette controller writes: 128 to 8192 bytes.
inline bool PowerOfTwoSector(unsigned size) {
  return size >= 128 && size <= 8192 && (size & (size - 1)) == 0;
}

// CopyQM: a header with its checksum, a comment, then runs that unpack to the diskette.
bool CopyQmSound(std::span<const std::uint8_t> file);
// TeleDisk without advanced compression: header, comment, tracks up to the end mark.  The
// tracks' numbers go into tracks, when given.
bool TeleDiskSound(std::span<const std::uint8_t> file, std::vector<TrackIds>* tracks = nullptr);
// CPCEMU, plain or extended: the disc information block, then its tracks.
bool CpcDiscSound(std::span<const std::uint8_t> file, std::vector<TrackIds>* tracks = nullptr);
bool ExtendedCpcDiscSound(std::span<const std::uint8_t> file,
                          std::vector<TrackIds>* tracks = nullptr);
// ApriDisk: the signature block, then records up to the end of the file.
bool ApriDiskSound(std::span<const std::uint8_t> file);

}  // namespace katalox::platform
