#pragma once
// A catalogue entry's listing as the lookup commands show and search it.

#include <string>
#include <string_view>

#include "catalog/catalog_entry.h"
#include "catalog/listing_fields.h"

namespace katalox::lookup {

// The listing as it is shown: its first 39 cells (the 40th is the tag mark).
std::string_view ShownListing(const CatalogEntry& entry);

// "NAME.EXT", or "NAME" when there is no extension.
std::string FileName(const ListingFields& fields);

// Without the blanks (spaces, and the zero bytes that show as spaces) at its end.
std::string_view TrimEnd(std::string_view text);

}  // namespace katalox::lookup
