#include "catalog/catalog_file.h"

#include <cerrno>
#include <string>

#include "catalog/catalog_records.h"
#include "catalog/file_failure_box.h"
#include "platform/exit_status.h"
#include "platform/files.h"
#include "platform/program_exit.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/program.h"
#include "screen/wait_key.h"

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
    const std::string_view listing = entry.Listing.view().substr(0, 39);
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

void LoadCatalog(Program& p) {
  platform::Machine& m = p.m();
  Catalog& catalog = p.catalog;
  std::vector<std::uint8_t> bytes;
  // Opened for update as well, so a catalogue that could never be saved stops the start.
  // Read no further than one record past what the table holds: that record stops the load
  // as the table's end does, however long the file is.
  const platform::FileStatus read = platform::ReadWholeFile(
      m, kCatalogFileName, bytes, (kCatalogCapacity + std::size_t{1}) * kEntrySize, true);
  if (read.error == ENOENT) {
    if (!platform::CreateEmptyFile(m, kCatalogFileName).ok()) throw DataFileError();
    catalog.NextDiskNumber = 1;
    return;
  }
  if (!read.ok() && read.error != EFBIG) throw DataFileError();

  platform::WriteLine(m, "LOADING DATABASE FILES");
  const RecordsRead result = CatalogFromBytes(bytes, catalog, [&m](int count) {
    platform::SetTextColor(m, count % 16 + 1);
    platform::WriteText(m, "*");
  });
  if (result == RecordsRead::TooMany)
    throw platform::ProgramExit{platform::kExitOutOfMemory, "SORRY NOT ENOUGH MEMORY!!!!!"};
}

bool SaveCatalog(Program& p) {
  platform::Machine& m = p.m();
  const char drive = p.frame.ProgramDrive;
  if (drive == 'A' || drive == 'B') {
    platform::GoToXY(m, 1, 1);
    platform::ClearToEndOfLine(m);
    platform::WriteText(
        m, std::string("INSERT PROGRAM DISK IN DRIVE ") + drive + " AND PRESS ANY KEY!");
    WaitKey(p);
  }

  OpenBox(p, 23, 10, 55, 14, "", kBusyBox);
  platform::ClearWindow(m);
  platform::WriteLine(m);
  platform::WriteText(m, " SAVING DATA...");
  platform::Present(m);

  const std::vector<std::uint8_t> bytes = CatalogToBytes(p.catalog);
  const platform::FileStatus status =
      platform::ReplaceFileKeepingBackup(m, kCatalogFileName, kCatalogBackupName, bytes);
  CloseBox(p);
  if (!status.ok()) {
    ShowFileFailure(p, "THE CATALOGUE WAS NOT SAVED.", status);
    return false;
  }
  p.frame.CatalogChanged = false;
  return true;
}

}  // namespace katalox
