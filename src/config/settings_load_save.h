#pragma once
// Loading and writing dks.cfg in the program: the first start's defaults and the box of a
// failed write.

namespace katalox {

struct Program;

// At start-up: reads dks.cfg, or when there is none sets ConfigMissing and writes the
// defaults.  A file that exists but cannot be read stops the program (SettingsFileStop), so
// a file the user may still want is never overwritten; so does a directory of that name.
void LoadSettings(Program& p);

// Writes dks.cfg (with use_defaults, after resetting the members to their defaults).  On
// failure the previous file stays whole, a box tells why, and the result is false.
bool WriteSettingsFile(Program& p, bool use_defaults);

}  // namespace katalox
