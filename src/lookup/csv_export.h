#pragma once
// The catalogue as CSV (RFC 4180) for spreadsheets: a header row, CRLF line ends, fields
// quoted where they hold a comma, a quote or a line end, text in UTF-8.

#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalog_entry.h"

namespace katalox::lookup {

inline constexpr std::string_view kCsvHeader =
    "disk,name,extension,size,date,time,volume,comment,tagged,date_iso\r\n";

// The row of one entry: disk number as a plain number, the listing's name, extension, size
// (digits only when it holds a number), date and time as shown, the volume label, the
// comment, 1 or 0 for the tag mark, and the date as YYYY-MM-DD where it can be read.
std::string CsvRow(const CatalogEntry& entry);

// A listing date "MM/DD/YY" as "YYYY-MM-DD", years 80-99 as 19xx and 00-79 as 20xx; none
// when it is no date of the calendar.
std::optional<std::string> IsoDate(std::string_view date);

}  // namespace katalox::lookup
