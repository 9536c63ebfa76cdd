#pragma once
// The columns of a catalogue entry's listing, as the lookup commands show and search them.

#include <string>
#include <string_view>

#include "catalog/catalog_entry.h"

namespace katalox::lookup {

// Parts of a listing (CP437), blanks trimmed from both ends; they point into the listing.
struct ListingFields {
  std::string_view name;
  std::string_view extension;
  std::string_view size;
  std::string_view date;
  std::string_view time;
};

// The listing as it is shown: its first 39 cells (the 40th is the tag mark).
std::string_view ShownListing(const CatalogEntry& entry);

// Name and extension split at the listing's point (column 9, or the first point among the
// first 12 columns), then size, date and time from their columns.
ListingFields SplitListing(std::string_view listing);

// "NAME.EXT", or "NAME" when there is no extension.
std::string FileName(const ListingFields& fields);

// Without the blanks (spaces, and the zero bytes that show as spaces) at its end.
std::string_view TrimEnd(std::string_view text);

}  // namespace katalox::lookup
