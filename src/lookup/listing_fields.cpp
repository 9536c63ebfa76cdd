#include "lookup/listing_fields.h"

#include <algorithm>

namespace katalox::lookup {
namespace {

constexpr std::size_t kShownCells = 39;
constexpr std::size_t kPointColumn = 8;  // 0-based: column 9
constexpr std::size_t kNameColumns = 12;
// 0-based [begin, end) of the columns after the name: a longer size runs into the blanks
// before the date, which stays in its place.
constexpr std::size_t kSizeBegin = 12, kSizeEnd = 22;
constexpr std::size_t kDateBegin = 22, kDateEnd = 30;
constexpr std::size_t kTimeBegin = 30, kTimeEnd = 39;

bool Blank(char c) {
  return c == ' ' || c == '\0';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  return TrimEnd(text);
}

std::string_view Columns(std::string_view text, std::size_t begin, std::size_t end) {
  if (begin >= text.size()) return {};
  return Trim(text.substr(begin, end - begin));
}

}  // namespace

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view ShownListing(const CatalogEntry& entry) {
  return entry.Listing.view().substr(0, kShownCells);
}

ListingFields SplitListing(std::string_view listing) {
  ListingFields fields;
  const std::string_view name_part = listing.substr(0, std::min(listing.size(), kNameColumns));
  std::size_t point = std::string_view::npos;
  if (name_part.size() > kPointColumn && name_part[kPointColumn] == '.') {
    point = kPointColumn;
  } else {
    point = name_part.find('.');
  }
  if (point == std::string_view::npos) {
    fields.name = Trim(name_part);
  } else {
    fields.name = Trim(name_part.substr(0, point));
    fields.extension = Trim(name_part.substr(point + 1));
  }
  fields.size = Columns(listing, kSizeBegin, kSizeEnd);
  fields.date = Columns(listing, kDateBegin, kDateEnd);
  fields.time = Columns(listing, kTimeBegin, kTimeEnd);
  return fields;
}

std::string FileName(const ListingFields& fields) {
  std::string name(fields.name);
  if (!fields.extension.empty()) name.append(".").append(fields.extension);
  return name;
}

}  // namespace katalox::lookup
