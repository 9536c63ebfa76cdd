#pragma once
// What the scan screen keeps between its runs: cursor, label read, and the volume the added
// entries record.

#include <cstdint>

#include "common/short_string.h"

namespace katalox {

struct ScanScreenState {
  std::int16_t ScanCursor = 1;  // ScanList index under the cursor
  bool LabelFound = false;      // result of the last ReadVolumeLabel
  ShortString<15> ShownLabel;   // the label read, or "NONE"
  ShortString<15> ScanVolume;   // the volume recorded by entries added from this diskette
};

}  // namespace katalox
