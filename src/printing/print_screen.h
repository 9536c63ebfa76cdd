#pragma once
// What the print screens work on: the catalogue they print (and whose tags the tagged report
// takes off), and the settings that hold the printer codes, the label gap and the menu's last
// selection.

#include "catalog/catalog.h"
#include "config/settings.h"
#include "screen/screen_services.h"

namespace katalox {

struct PrintScreen {
  ScreenServices& ui;
  Catalog& catalog;
  Settings& settings;
};

}  // namespace katalox
