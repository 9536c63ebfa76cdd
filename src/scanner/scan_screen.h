#pragma once
// The scan screen: insert prompt, reading, volume label, and the file list key loop.

#include "catalog/catalog.h"
#include "config/settings.h"
#include "scanner/scanner.h"
#include "screen/screen_services.h"

namespace katalox {

// What the scan screen works on: the scanner, the catalogue the tagged files go into, and the
// settings that say which drive, path and files to read.
struct ScanScreen {
  ScreenServices& ui;
  Scanner& scanner;
  Catalog& catalog;
  Settings& settings;  // the scan keeps its attribute mask there
};

void RunScanScreen(ScreenServices& ui, Scanner& scanner, Catalog& catalog, Settings& settings);

}  // namespace katalox
