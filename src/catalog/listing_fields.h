#pragma once
// The parts of a catalogue entry's listing, read back from its text.

#include <string_view>

namespace katalox {

// Parts of a listing (CP437), blanks trimmed from both ends; they point into the listing.
struct ListingFields {
  std::string_view name;
  std::string_view extension;
  std::string_view size;
  std::string_view date;
  std::string_view time;
};

// A listing is put together as name "." extension (3) " " size (right-aligned in at least 7)
// "  " date "  " time (6).  A scanned file's parts stand in fixed columns, but for a size of
// 8 digits that runs into the blank before the date; a typed name or size longer than its
// column, or a date shorter than 8, moves what follows.  The parts are
// read back the way they were put together, so both kinds come back whole.  A listing of no
// such shape splits its first 12 columns at a point, and the rest is read by fixed columns.
ListingFields SplitListing(std::string_view listing);

// Without the blanks (spaces, and the zero bytes of a record that show as spaces) at its end.
std::string_view TrimEnd(std::string_view text);

}  // namespace katalox
