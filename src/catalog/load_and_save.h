#pragma once
// Loading and saving the catalogue as the user sees it: the loading stars, the save's
// program-disk prompt and "SAVING DATA..." box, and the box of a failed save.

#include "catalog/catalog.h"

namespace katalox {

struct ScreenServices;

// Reads the file into the empty catalogue at start-up, with the Capacity that devices.cfg
// gives it, and sets NextDiskNumber.  A missing file is created empty.  Throws
// platform::ProgramExit when the file cannot be used (status 2) or holds more entries than
// the catalogue can (status 1, the file untouched).
void LoadCatalog(ScreenServices& ui, Catalog& catalog);

// Writes the catalogue, the previous file becoming the backup; run from drive A or B
// (program_drive), it first asks for the program diskette.  On failure it shows what
// failed in a box, leaves the files on disk whole and CatalogChanged set, and returns false.
bool SaveCatalog(ScreenServices& ui, Catalog& catalog, char program_drive);

}  // namespace katalox
