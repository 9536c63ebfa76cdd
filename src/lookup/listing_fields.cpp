/*
 * Trims and joins listing text for the lookups: TrimEnd and ShownListing narrow a view without
 * copying, so their results last only as long as the text behind them, while FileName builds its
 * own string.
 */
#include "lookup/listing_fields.h"

namespace katalox::lookup {
namespace {

constexpr std::size_t kShownCells = 39;

bool Blank(char c) {
  return c == ' ' || c == '\0';
}

}  // namespace

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view ShownListing(const CatalogEntry& entry) {
  return entry.Listing.view().substr(0, kShownCells);
}

std::string FileName(const ListingFields& fields) {
  std::string name(fields.name);
  if (!fields.extension.empty()) name.append(".").append(fields.extension);
  return name;
}

}  // namespace katalox::lookup
