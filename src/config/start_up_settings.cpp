#include "config/start_up_settings.h"

#include "screen/program.h"

namespace katalox {

void SetStartUpSettings(Program& p) {
  Settings& s = p.settings;
  s = Settings{};
  s.Colors.FilesNormal = 0x0E;
  s.Colors.FilesHighlight = 0x02;
  s.Colors.FilesTagged = 0x40;
  SetDefaultColors(s);
  s.ActiveDrive = 'A';
  s.StartPath = ":\\";
  s.FileMask = "*.*";
  s.ReservedA = 15;
  s.ReservedB = 0;
  s.CondensedCode = "#27,#66,#3";
  s.NormalCode = "#27,#64";
  s.SubscriptOnCode = "#27,#83,#0";
  s.SubscriptOffCode = "#27,#84";
  s.Spacing772Code = "#27,#49";
  s.Spacing18Code = "#27,#48";
  s.LabelGap = 5;

  Catalog& c = p.catalog;
  c.slots.clear();
  c.NextDiskNumber = 1;
  c.TaggedCount = 0;
  c.SortedByDisk = false;
  c.ResortPending = false;
}

void SetDefaultColors(Settings& settings) {
  ColorScheme& c = settings.Colors;
  c.EditHighlightTagged = 64;
  c.EditHighlighted = 112;
  c.EditTagged = 32;
  c.EditStatus = 48;
  c.EditNormal = 14;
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
