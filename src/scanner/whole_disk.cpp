#include "scanner/whole_disk.h"

#include <string>

#include "catalog/catalog_ops.h"
#include "scanner/add_tagged_files.h"
#include "scanner/directory_scan.h"
#include "screen/program.h"

namespace katalox {

int ReadWholeDisk(Program& p) {
  p.scan.ScanCount = 0;
  ReadDirectoryTree(p, p.settings.StartPath.view());
  return p.scan.ScanCount;
}

bool AddWholeDisk(Program& p, bool write_label, std::string_view comment) {
  const char drive = p.settings.ActiveDrive;
  std::string label;
  p.scan_screen.LabelFound = ReadVolumeLabel(p, drive, label);
  p.scan_screen.ScanVolume = label;
  bool written = false;
  if (write_label) {
    const std::string number = WriteDiskNumberLabel(p);
    p.scan_screen.ScanVolume = number;
    written = ReadVolumeLabel(p, drive, label) && label == number;
  }
  for (int i = 1; i <= p.scan.ScanCount; ++i) MakeScanEntry(p, i, comment);
  p.catalog.NextDiskNumber = DiskNumberAfter(p.catalog.NextDiskNumber);
  return written;
}

}  // namespace katalox
