#pragma once
// One entry as a line of --find and --list.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "catalog/catalog_entry.h"

namespace katalox::lookup {

// The disk column of a catalogue without disk numbers of five digits or a sign.
inline constexpr std::size_t kDiskColumns = 4;

// A disk number as the look-ups print it: padded with zeros to four digits, as the browse
// list shows it, a negative one with its sign in front ("-0007", not the list's "00-7").
std::string DiskText(std::int16_t number);
// The disk column of the lines printed from a catalogue file's records: as wide as its widest
// disk number, so that a number of five digits or a sign does not move the columns after it.
std::size_t DiskColumns(std::span<const std::uint8_t> records);

// Appends the entry's line and its line end to out: the disk number at the left of its
// column of disk_columns, a blank, the listing in its 39 columns, two blanks, the volume
// label in 15, two blanks, the comment; the blanks at the end trimmed; in UTF-8, every byte
// as the CP437 glyph the screen shows for it.
void AppendEntryLine(std::string& out, const CatalogEntry& entry,
                     std::size_t disk_columns = kDiskColumns);

}  // namespace katalox::lookup
