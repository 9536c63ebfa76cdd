#include "catalog/catalog_file.h"

#include <cerrno>
#include <string>

#include "common/ascii_case.h"
#include "platform/exit_status.h"
#include "platform/program_exit.h"

namespace katalox {

namespace {

platform::ProgramExit DataFileError() {
  return {platform::kExitDataFile, "DATAFILE ERROR.......\nPROGRAM HALTED......."};
}

}  // namespace

std::vector<std::uint8_t> CatalogToBytes(const Catalog& catalog) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(catalog.EntryCount()) * kEntrySize);
  for (int i = 1; i <= catalog.EntryCount(); ++i) {
    const CatalogEntry& entry = catalog.At(i);
    CatalogEntry record;
    record.DiskNumber = entry.DiskNumber;
    const std::string_view listing = entry.ListingText();
    record.Listing.assign(listing);
    record.Listing.cells[listing.size()] = ' ';
    record.Listing.length = static_cast<std::uint8_t>(listing.size() + 1);
    // The untagged mark, so that a loaded entry holds exactly the bytes of its record.
    record.SetTagMark(' ');
    record.Comment.assign(entry.Comment.view());
    record.VolumeLabel.assign(entry.VolumeLabel.view());
    EntryToBytes(record,
                 std::span<std::uint8_t, kEntrySize>(
                     bytes.data() + static_cast<std::size_t>(i - 1) * kEntrySize, kEntrySize));
  }
  return bytes;
}

int CatalogCapacityOf(const platform::DeviceConfig& config) {
  static_assert(platform::kLeastEntriesSetting == kCatalogCapacity &&
                platform::kMostEntriesSetting == kLargestCatalogCapacity);
  return config.entries.value_or(kCatalogCapacity);
}

bool ReadCatalogFile(platform::Machine& m, std::vector<std::uint8_t>& bytes, int capacity) {
  // Opened for update as well, so a catalogue that could never be saved stops the start.
  // Read no further than one record past what the table holds: that record stops the load
  // as the table's end does, however long the file is.
  const platform::FileStatus read = platform::ReadWholeFile(
      m, kCatalogFileName, bytes, (static_cast<std::size_t>(capacity) + 1) * kEntrySize, true);
  if (read.error == ENOENT) {
    if (!platform::CreateEmptyFile(m, kCatalogFileName).ok()) throw DataFileError();
    bytes.clear();
    return false;
  }
  if (!read.ok() && read.error != EFBIG) throw DataFileError();
  return true;
}

platform::FileStatus WriteCatalogFile(platform::Machine& m, const Catalog& catalog) {
  return WriteCatalogFile(m, catalog, kCatalogFileName, kCatalogBackupName);
}

platform::FileStatus WriteCatalogFile(platform::Machine& m, const Catalog& catalog,
                                      std::string_view name, std::string_view backup) {
  const std::vector<std::uint8_t> bytes = CatalogToBytes(catalog);
  return platform::ReplaceFileKeepingBackup(m, name, backup, bytes);
}

std::string CatalogBackupNameFor(std::string_view name) {
  if (EqualNoCase(name, kCatalogFileName)) return kCatalogBackupName;
  return std::string(name) + ".old";
}

}  // namespace katalox
