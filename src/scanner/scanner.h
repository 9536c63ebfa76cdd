#pragma once
// The scanner's state, kept for the whole run: the lines of the diskette read last, the cursor
// on them, and its volume label.

#include "common/short_string.h"
#include "scanner/scan_list.h"

namespace katalox {

struct Scanner {
  ScanList list;
  int ScanCursor = 1;          // ScanList index under the cursor
  bool LabelFound = false;     // result of the last ReadVolumeLabel
  ShortString<15> ShownLabel;  // the label read, or "NONE"
  ShortString<15> ScanVolume;  // the volume recorded by entries added from this diskette
};

}  // namespace katalox
