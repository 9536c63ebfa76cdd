#pragma once
// The colour set-up: the eight list colours as sample lines, stepped on a working copy, then
// saved, reset to the defaults or thrown away.

#include "config/settings.h"

namespace katalox {

struct ScreenServices;

// Opened from the configure screen's colours line, with the pointer hidden; the pointer is
// left confined to the sample lines, for the caller to set its own ranges again.
void RunColorSetup(ScreenServices& ui, Settings& settings);

// Steps a working copy of the ColorScheme until Escape and returns it; the ColorScheme
// itself is untouched.
ColorScheme EditColors(ScreenServices& ui, const Settings& settings);

// The closing question: "S" stores the working copy, "D" the defaults (both write dks.cfg),
// "R" takes the working copy back from the ColorScheme; any other answer changes nothing.
void AskSaveColors(ScreenServices& ui, Settings& settings, ColorScheme& work);

}  // namespace katalox
