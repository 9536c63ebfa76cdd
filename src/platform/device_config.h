#pragma once
// The device file devices.cfg: drive letters, printer and its time-out, mouse, palette and
// the size of the catalogue.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace katalox::platform {

enum class Palette { Terminal, Vga };

// Seconds a printer may take nothing before a job fails: long enough for a printer waking
// from sleep or a busy print server, short enough that a dead one is told while the user
// still looks.  Escape ends the wait sooner.
inline constexpr int kDefaultPrinterTimeout = 30;
inline constexpr int kMaxPrinterTimeout = 3600;

// ENTRIES raises the number of entries a catalogue may hold from the 10000 it holds
// without the line, up to the 99999 whose five digits fit where the screens show a count.
inline constexpr int kLeastEntriesSetting = 10000;
inline constexpr int kMostEntriesSetting = 99999;

struct DeviceConfig {
  std::array<std::optional<std::string>, 26> drives;  // A: .. Z:, as written in the file
  std::optional<std::string> lpt1;
  int lpt1_timeout_s = kDefaultPrinterTimeout;  // LPT1 TIMEOUT
  bool mouse = true;
  Palette palette = Palette::Terminal;
  std::optional<int> entries;    // ENTRIES, when set
  std::filesystem::path source;  // the file it came from, empty when none was found
};

struct DeviceConfigError {
  std::filesystem::path file;
  int line = 0;
  std::string reason;
  std::string Message() const;  // "<file>:<line>: <reason>"
};

// Parses the text of a device file; throws DeviceConfigError on a bad line or unknown key.
DeviceConfig ParseDeviceConfig(const std::string& text, const std::filesystem::path& file);
// Looks for devices.cfg in dir, then in $XDG_CONFIG_HOME/katalox/ (~/.config/katalox/).
// No file at all gives the defaults.  Throws DeviceConfigError.
DeviceConfig LoadDeviceConfig(const std::filesystem::path& dir);

}  // namespace katalox::platform
