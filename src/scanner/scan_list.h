#pragma once
// The lines of one diskette's files, read by the directory scan, tagged on the scan screen.

#include <array>
#include <cstdint>

#include "common/short_string.h"

namespace katalox {

inline constexpr int ScanCapacity = 512;

// Indexed from 1 to ScanCapacity; element 0 is unused.  Only lines 1..ScanCount belong to
// the current scan.
struct ScanList {
  std::array<ShortString<40>, ScanCapacity + 1> ScanLines{};
  std::array<char, ScanCapacity + 1> ScanTags{};  // 's' tagged, 'r' not
  std::int16_t ScanCount = 0;

  ScanList() { ScanTags.fill('r'); }
};

}  // namespace katalox
