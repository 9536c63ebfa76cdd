#pragma once
// Loading and writing dks.cfg in the program: the first start's defaults and the box of a
// failed write.

#include "config/settings.h"

namespace katalox {

struct ScreenServices;

// At start-up: reads dks.cfg, or when there is none writes the defaults and returns true
// (the configure screen is then to open once).  A file that exists but cannot be read stops the
// program (SettingsFileStop), so a file the user may still want is never overwritten; so does a
// directory of that name.
bool LoadSettings(ScreenServices& ui, Settings& settings);

// Writes dks.cfg (with use_defaults, after resetting the members to their defaults).  On
// failure the previous file stays whole, a box tells why, and the result is false.
bool WriteSettingsFile(ScreenServices& ui, Settings& settings, bool use_defaults);

}  // namespace katalox
