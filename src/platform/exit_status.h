#pragma once
// How katalox ends, one status for each kind of stop, so that a script can tell them apart.
// --help and the README list them; keep the three in step.

namespace katalox::platform {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitOutOfMemory = 1;         // "SORRY NOT ENOUGH MEMORY!!!!!"
inline constexpr int kExitDataFile = 2;            // "DATAFILE ERROR......."
inline constexpr int kExitUsage = 2;               // a command line katalox does not take
inline constexpr int kExitBadSettings = 3;         // dks.cfg cannot be read or used
inline constexpr int kExitBadDeviceFile = 4;       // devices.cfg cannot be read or used
inline constexpr int kExitNoTerminal = 5;          // no terminal, or one that cannot be used
inline constexpr int kExitNoCurrentDirectory = 6;  // the current directory is gone
inline constexpr int kExitCatalogueInUse = 7;      // another katalox holds the catalogue
inline constexpr int kExitInternalError = 70;      // a fault of the program itself
inline constexpr int kExitTerminalLost = 129;      // the terminal went away, as a hang-up

}  // namespace katalox::platform
