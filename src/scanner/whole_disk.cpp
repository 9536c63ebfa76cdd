/*
 * Adds a disk without a screen: ReadWholeDisk fills the scanner's list and AddWholeDisk turns its
 * lines into catalogue entries, so both need the same Scanner, in that order.
 */
#include "scanner/whole_disk.h"

#include <string>

#include "catalog/catalog_ops.h"
#include "scanner/add_tagged_files.h"
#include "scanner/directory_scan.h"

namespace katalox {

int ReadWholeDisk(platform::Machine& m, Scanner& scanner, Settings& settings) {
  scanner.list.ScanCount = 0;
  ReadDirectoryTree(m, scanner.list, settings, settings.StartPath.view());
  return scanner.list.ScanCount;
}

bool AddWholeDisk(platform::Machine& m, Scanner& scanner, Catalog& catalog,
                  const Settings& settings, bool write_label, std::string_view comment) {
  const char drive = settings.ActiveDrive;
  std::string label;
  scanner.LabelFound = ReadVolumeLabel(m, drive, label);
  scanner.ScanVolume = label;
  bool written = false;
  if (write_label) {
    const std::string number = WriteDiskNumberLabel(m, catalog, settings);
    scanner.ScanVolume = number;
    // Reading the label back shows whether the medium took the number; ScanVolume keeps the number
    // either way.
    written = ReadVolumeLabel(m, drive, label) && label == number;
  }
  for (int i = 1; i <= scanner.list.ScanCount; ++i) MakeScanEntry(scanner, catalog, i, comment);
  // Moved on only after the loop, so all the entries share one disk number.
  catalog.NextDiskNumber = DiskNumberAfter(catalog.NextDiskNumber);
  return written;
}

}  // namespace katalox
