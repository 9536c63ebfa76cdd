#include "platform/device_config.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/ascii_case.h"
#include "common/integer_text.h"
#include "platform/printer.h"

namespace katalox::platform {
namespace {

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A key of two words ("LPT1 TIMEOUT") with its words one space apart, however typed.
std::string OneBlankApart(std::string_view key) {
  std::string out;
  for (const char c : key) {
    const bool blank = c == ' ' || c == '\t';
    if (!blank) {
      out += c;
    } else if (out.back() != ' ') {
      out += ' ';
    }
  }
  return out;
}

// Text from the file as an error message shows it: a control byte would act on the terminal
// the message is printed on, so it is written out as \xNN.
std::string Shown(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// The whole of a file; 0 or the errno of what failed.  Read without streams, whose locale
// every start of the program would otherwise pay for.
int ReadText(const std::filesystem::path& file, std::string& out) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buffer[4096];
  int e = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) e = errno;
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return e;
}

// Whole seconds from 1 to kMaxPrinterTimeout, or none.
std::optional<int> Seconds(std::string_view text) {
  const ParsedInteger n = ParseInteger(text);
  if (!n.number || !n.fits || n.value < 1 || n.value > kMaxPrinterTimeout) return std::nullopt;
  return n.value;
}

// A whole number within the range; none for anything else.
std::optional<int> EntriesValue(std::string_view value) {
  const ParsedInteger n = ParseInteger(value);
  if (!n.number || !n.fits || n.value < kLeastEntriesSetting || n.value > kMostEntriesSetting)
    return std::nullopt;
  return n.value;
}

}  // namespace

std::string DeviceConfigError::Message() const {
  std::string out = file.string();
  if (line > 0) out += ":" + std::to_string(line);
  out += ": " + reason;
  return out;
}

DeviceConfig ParseDeviceConfig(const std::string& text, const std::filesystem::path& file) {
  DeviceConfig config;
  config.source = file;
  int number = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view raw = std::string_view(text).substr(at, end - at);
    at = end + 1;
    ++number;
    const auto fail = [&](std::string reason) {
      throw DeviceConfigError{file, number, std::move(reason)};
    };
    std::string_view line = raw;
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) fail("expected KEY = VALUE, found no \"=\"");
    const std::string key = OneBlankApart(UpperCaseText(Trim(line.substr(0, eq))));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (key.empty()) fail("no key before \"=\"");
    if (value.empty()) fail("no value for " + Shown(key));
    // A path would end at the NUL when the system is given it: some other place than written.
    if (value.find('\0') != std::string_view::npos)
      fail("the value of " + Shown(key) + " holds a NUL byte: \"" + Shown(value) + "\"");

    if (key.size() == 2 && key[1] == ':' && key[0] >= 'A' && key[0] <= 'Z') {
      // Kept as written: a relative path is relative to the program directory, and the
      // drives resolve it when they open the drive.
      config.drives[static_cast<std::size_t>(key[0] - 'A')] = std::string(value);
    } else if (key == "LPT1") {
      if (const std::string why = CheckPrinterValue(value); !why.empty())
        fail("bad value for LPT1: \"" + Shown(value) + "\" (" + why + ")");
      config.lpt1 = std::string(value);
    } else if (key == "LPT1 TIMEOUT") {
      const std::optional<int> seconds = Seconds(value);
      if (!seconds)
        fail("bad value for LPT1 TIMEOUT: \"" + Shown(value) + "\" (use whole seconds from 1 to " +
             std::to_string(kMaxPrinterTimeout) + ")");
      config.lpt1_timeout_s = *seconds;
    } else if (key == "MOUSE") {
      const std::string v = UpperCaseText(value);
      if (v == "ON") {
        config.mouse = true;
      } else if (v == "OFF") {
        config.mouse = false;
      } else {
        fail("bad value for MOUSE: \"" + Shown(value) + "\" (use on or off)");
      }
    } else if (key == "PALETTE") {
      const std::string v = UpperCaseText(value);
      if (v == "TERMINAL") {
        config.palette = Palette::Terminal;
      } else if (v == "VGA") {
        config.palette = Palette::Vga;
      } else {
        fail("bad value for PALETTE: \"" + Shown(value) + "\" (use terminal or vga)");
      }
    } else if (key == "ENTRIES") {
      config.entries = EntriesValue(value);
      if (!config.entries) {
        fail("bad value for ENTRIES: \"" + Shown(value) + "\" (use a number from " +
             std::to_string(kLeastEntriesSetting) + " to " + std::to_string(kMostEntriesSetting) +
             ")");
      }
    } else {
      fail("unknown key \"" + Shown(Trim(line.substr(0, eq))) + "\"");
    }
  }
  return config;
}

DeviceConfig LoadDeviceConfig(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> places{dir / "devices.cfg"};
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_CONFIG_HOME is to be ignored, as if unset.
  if (xdg != nullptr && xdg[0] == '/') {
    places.push_back(std::filesystem::path(xdg) / "katalox" / "devices.cfg");
  } else if (home != nullptr && home[0] != '\0') {
    places.push_back(std::filesystem::path(home) / ".config" / "katalox" / "devices.cfg");
  }
  for (const auto& place : places) {
    std::error_code ec;
    // A place that cannot be searched (another user's home under sudo, a file where a
    // directory should be) holds no devices.cfg for us.  A link whose file is gone is a
    // devices.cfg the user meant: not a reason to look on.
    const auto entry = std::filesystem::symlink_status(place, ec);
    if (entry.type() == std::filesystem::file_type::not_found) continue;
    if (ec && (ec.value() == EACCES || ec.value() == ENOTDIR)) continue;
    const auto status = std::filesystem::status(place, ec);
    if (status.type() == std::filesystem::file_type::not_found)
      throw DeviceConfigError{place, 0, "cannot read: it links to a file that does not exist"};
    // A file the user wrote but that cannot be read must not quietly become the defaults.
    if (ec) throw DeviceConfigError{place, 0, "cannot read: " + ec.message()};
    if (status.type() != std::filesystem::file_type::regular) {
      throw DeviceConfigError{place, 0, "not a regular file"};
    }
    std::string text;
    if (const int e = ReadText(place, text); e != 0) {
      throw DeviceConfigError{place, 0, std::string("cannot read: ") + std::strerror(e)};
    }
    return ParseDeviceConfig(text, place);
  }
  return {};
}

}  // namespace katalox::platform
