#pragma once
// The configure screen: seven settings stepped with the arrow keys or the mouse, "S" to save
// them to dks.cfg, Escape to keep them for the rest of the run.

namespace katalox {

struct Program;

// While the screen is open: the line whose value the arrows step (1 to 7).
struct ConfigureScreen {
  int line = 1;
  bool done = false;
};

// Opens the screen and runs it until Escape or "S"; on leaving rewrites the status row
// (left as the current window) and sorts the catalogue when the sort order was stepped.
void RunConfigureScreen(Program& p);

// The help box beside the settings, until a key or a click.
void ShowConfigureHelp(Program& p);

// Step the value of the current line and redraw it; the colours line opens the colour
// set-up either way.
void StepSettingForward(Program& p, ConfigureScreen& s);
void StepSettingBack(Program& p, ConfigureScreen& s);

}  // namespace katalox
