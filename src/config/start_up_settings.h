#pragma once
// The values in force before dks.cfg is read, and the defaults that replace them.

#include "catalog/catalog.h"
#include "config/settings.h"

namespace katalox {

// The start-up values of the settings and the catalogue: scan-list colours 0Eh, 02h, 40h,
// drive A, NextDiskNumber 1, the printer codes in their "#27,..." form, LabelGap 5.  The
// editor colours take their defaults and StartPath and FileMask ":\" and "*.*", so that a
// dks.cfg that ends early still leaves every member usable.
void SetStartUpSettings(Settings& settings, Catalog& catalog);

// The five editor colours of the ColorScheme.
void SetDefaultColors(Settings& settings);

// The members that WriteSettingsFile with defaults resets; ActiveDrive, the scan-list
// colours and LabelGap keep their values.
void SetDefaultSettings(Settings& settings);

}  // namespace katalox
