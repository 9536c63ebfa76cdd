#pragma once
// The device file devices.cfg: drive letters, printer, mouse and palette.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace katalox::platform {

enum class Palette { Terminal, Vga };

struct DeviceConfig {
  std::array<std::optional<std::string>, 26> drives;  // A: .. Z:, as written in the file
  std::optional<std::string> lpt1;
  bool mouse = true;
  Palette palette = Palette::Terminal;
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
