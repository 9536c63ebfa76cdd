/*
 * Prints an entry as one line of fixed columns. DiskColumns first scans the raw records for the
 * width of the disk column; AppendEntryLine then takes that width for each entry, so that the
 * lines of one listing align. The line is laid out in CP437, where a cell is one byte, and
 * converted last, because a glyph may take several bytes in UTF-8.
 */
#include "lookup/entry_line.h"

#include <algorithm>
#include <cstring>

#include "catalog/catalog_entry.h"
#include "catalog/listing_fields.h"
#include "catalog/text_padding.h"
#include "platform/cp437.h"

namespace katalox::lookup {
namespace {

constexpr std::size_t kLabelColumns = 15;
// "-32768": the widest 16-bit number.
constexpr std::size_t kWidestDiskNumber = 6;

}  // namespace

std::string DiskText(std::int16_t number) {
  if (number >= 0) return DiskNumberText(number);
  // The sign is set aside so that the zeros go behind it. Negating as an int keeps -32768 in
  // range.
  std::string digits = std::to_string(-static_cast<int>(number));
  PadDiskNumber(digits);
  return "-" + digits;
}

std::size_t DiskColumns(std::span<const std::uint8_t> records) {
  std::int16_t least = 0;
  std::int16_t most = 0;
  // Only the disk numbers, each a record's first two bytes, little-endian.
  for (std::size_t at = 0; at + kEntrySize <= records.size(); at += kEntrySize) {
    const auto disk = static_cast<std::int16_t>(records[at] | records[at + 1] << 8);
    least = std::min(least, disk);
    most = std::max(most, disk);
  }
  // Text grows with distance from zero, so the two extremes decide. Both start at 0, which also
  // gives a width without records.
  return std::max(DiskText(least).size(), DiskText(most).size());
}

void AppendEntryLine(std::string& out, const CatalogEntry& entry, std::size_t disk_columns) {
  // The line in CP437, in fixed columns, before it becomes UTF-8.
  char line[kWidestDiskNumber + 1 + kListingTextCells + 2 + kLabelColumns + 2 + 40];
  std::size_t size = 0;
  const auto put = [&](std::string_view text, std::size_t width) {
    std::memcpy(line + size, text.data(), text.size());
    size += text.size();
    for (std::size_t n = text.size(); n < width; ++n) line[size++] = ' ';
  };
  // put does not check the room left in line, so a wider disk_columns is cut to the width the
  // buffer was sized for.
  put(DiskText(entry.DiskNumber), std::min(disk_columns, kWidestDiskNumber));
  put(" ", 0);
  put(entry.ListingText(), kListingTextCells);
  put("  ", 0);
  put(entry.VolumeLabel.view(), kLabelColumns);
  put("  ", 0);
  put(entry.Comment.view(), 0);
  for (const char c : TrimEnd({line, size}))
    platform::AppendUtf8(out, platform::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  out += '\n';
}

}  // namespace katalox::lookup
