/*
 * Moves the catalogue between its file and memory, keeping the user informed on the screen.
 * LoadCatalog settles the capacity first, because it bounds both the reading of the bytes and the
 * making of entries from them, and it ends the program by an exception when there are too many.
 * SaveCatalog reports a failure by its return value instead, so the program goes on with the
 * catalogue still in memory.
 */
#include "catalog/load_and_save.h"

#include <string>
#include <vector>

#include "catalog/catalog_file.h"
#include "catalog/catalog_records.h"
#include "platform/exit_status.h"
#include "platform/files.h"
#include "platform/program_exit.h"
#include "platform/text_layer.h"
#include "screen/box_stack.h"
#include "screen/colors.h"
#include "screen/file_failure_box.h"
#include "screen/screen_services.h"
#include "screen/wait_key.h"

namespace katalox {

void LoadCatalog(ScreenServices& ui, Catalog& catalog) {
  platform::Machine& m = ui.m();
  catalog.Capacity = CatalogCapacityOf(m.config);
  std::vector<std::uint8_t> bytes;
  if (!ReadCatalogFile(m, bytes, catalog.Capacity)) {
    catalog.NextDiskNumber = 1;
    return;
  }

  platform::WriteLine(m, "LOADING DATABASE FILES");
  const RecordsRead result = CatalogFromBytes(bytes, catalog, [&m](int count) {
    // The colour runs through 1 to 16 and starts over: count 15 gives 16, count 16 gives 1.
    platform::SetTextColor(m, count % 16 + 1);
    platform::WriteText(m, "*");
  });
  if (result == RecordsRead::TooMany) {
    // The stop as it always was, then what a user can do about it.
    const std::string limit = std::to_string(catalog.Capacity);
    const std::string why =
        catalog.Capacity < kLargestCatalogCapacity
            ? "katalox: " + std::string(kCatalogFileName) + " holds more than " + limit +
                  " entries; ENTRIES in devices.cfg raises the limit, up to " +
                  std::to_string(kLargestCatalogCapacity)
            : "katalox: " + std::string(kCatalogFileName) + " holds more than the " + limit +
                  " entries a catalogue can hold";
    throw platform::ProgramExit{platform::kExitOutOfMemory, "SORRY NOT ENOUGH MEMORY!!!!!\n" + why};
  }
}

bool SaveCatalog(ScreenServices& ui, Catalog& catalog, char program_drive) {
  platform::Machine& m = ui.m();
  if (program_drive == 'A' || program_drive == 'B') {
    platform::GoToXY(m, 1, 1);
    platform::ClearToEndOfLine(m);
    platform::WriteText(
        m, std::string("INSERT PROGRAM DISK IN DRIVE ") + program_drive + " AND PRESS ANY KEY!");
    WaitKey(ui);
  }

  OpenBox(ui, 23, 10, 55, 14, "", kBusyBox);
  platform::ClearWindow(m);
  platform::WriteLine(m);
  platform::WriteText(m, " SAVING DATA...");
  // Brings the box to the screen before the write starts.
  platform::Present(m);

  const platform::FileStatus status = WriteCatalogFile(m, catalog);
  // Closed before the result is looked at, so both ways out give up the busy box and the failure
  // box does not open on top of it.
  CloseBox(ui);
  if (!status.ok()) {
    ShowFileFailure(ui, "THE CATALOGUE WAS NOT SAVED.", status);
    return false;
  }
  catalog.CatalogChanged = false;
  return true;
}

}  // namespace katalox
