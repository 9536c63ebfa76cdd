#pragma once
// The fixed-column texts of a catalogued file: the DirectoryLine the scan makes and the
// ListingLine cut from it.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/short_string.h"

namespace katalox {

inline constexpr std::size_t kDirectoryLineLength = 40;
inline constexpr std::size_t kListingLineLength = 38;

// One directory search result, as the scan hands it over.
struct DirectoryEntryInfo {
  std::string name;  // 8.3 name, "." before the extension
  std::uint8_t attr = 0;
  std::uint32_t size = 0;
  std::uint16_t date = 0;  // packed: day bits 0-4, month 5-8, year - 1980 9-15
  std::uint16_t time = 0;  // packed: minutes bits 5-10, hours 11-15
  bool undated = false;    // no date to show: the date and time columns stay blank
};

// Name, extension, size, date "MM/DD/YY" and time "hh:mma" in their columns (blank when
// undated), 40 characters, written straight into a scan line, with no text built on the way.
void MakeDirectoryLine(const DirectoryEntryInfo& file, ShortString<kDirectoryLineLength>& line);

// Columns 1-12 and 14-39 of a DirectoryLine: 38 characters.
std::string ListingFromDirectoryLine(std::string_view line);

}  // namespace katalox
