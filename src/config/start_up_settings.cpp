/*
 * Sets the values in two stages: SetStartUpSettings fills everything before dks.cfg is read, and
 * SetDefaultSettings later resets chosen members when defaults are to be written.
 */
#include "config/start_up_settings.h"

namespace katalox {

void SetStartUpSettings(Settings& s, Catalog& c) {
  // The fields' own defaults are the values in force before dks.cfg is read; only the
  // printer code texts start otherwise, in their "#27,..." form.
  s = Settings{};
  s.CondensedCode = "#27,#66,#3";
  s.NormalCode = "#27,#64";
  s.SubscriptOnCode = "#27,#83,#0";
  s.SubscriptOffCode = "#27,#84";
  s.Spacing772Code = "#27,#49";
  s.Spacing18Code = "#27,#48";

  c.slots.clear();
  c.NextDiskNumber = 1;
  c.TaggedCount = 0;
  c.SortedByDisk = false;
  c.ResortPending = false;
}

void SetDefaultColors(Settings& settings) {
  ColorScheme& c = settings.Colors;
  // Takes the values from the initialisers, so they are stated once. Copying field by field, not
  // the whole scheme, spares the scan-list colours.
  const ColorScheme defaults;
  c.EditHighlightTagged = defaults.EditHighlightTagged;
  c.EditHighlighted = defaults.EditHighlighted;
  c.EditTagged = defaults.EditTagged;
  c.EditStatus = defaults.EditStatus;
  c.EditNormal = defaults.EditNormal;
}

void SetDefaultSettings(Settings& s) {
  s.StartPath = ":\\";
  s.FileMask = "*.*";
  s.AttributeMask = 39;
  s.PrintSelection = 2;
  s.ReservedA = 15;
  s.ReservedB = 0;
  s.CondensedCode = "27,66,3";
  s.NormalCode = "27,64";
  s.AutoVolumeLabel = 'N';
  s.CheckSnow = 'N';
  s.IncludeSubdirs = 'N';
  s.SortOrder = 'F';
  SetDefaultColors(s);
  s.SubscriptOnCode = "27,83,0";
  s.SubscriptOffCode = "27,84";
  s.Spacing772Code = "27,49";
  s.Spacing18Code = "27,48";
}

}  // namespace katalox
