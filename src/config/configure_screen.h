#pragma once
// The configure screen: seven settings stepped with the arrow keys or the mouse, "S" to save
// them to dks.cfg, Escape to keep them for the rest of the run.

#include "catalog/catalog.h"
#include "config/settings.h"
#include "screen/screen_services.h"

namespace katalox {

// While the screen is open: what it steps, and the line whose value the arrows step (1 to 7).
struct ConfigureScreen {
  ScreenServices& ui;
  Settings& settings;
  Catalog& catalog;  // its NextDiskNumber is one of the seven, and a new sort order sorts it
  int line = 1;
  bool done = false;
};

// Opens the screen and runs it until Escape or "S"; on leaving rewrites the status row
// (left as the current window) and sorts the catalogue when the sort order was stepped.
void RunConfigureScreen(ScreenServices& ui, Settings& settings, Catalog& catalog);

// The help box beside the settings, until a key or a click.
void ShowConfigureHelp(ScreenServices& ui);

// Step the value of the current line and redraw it; the colours line opens the colour
// set-up either way.
void StepSettingForward(ConfigureScreen& s);
void StepSettingBack(ConfigureScreen& s);

}  // namespace katalox
