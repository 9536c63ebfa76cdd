#include "catalog/listing_fields.h"

#include <algorithm>

namespace katalox {
namespace {

constexpr std::size_t kPointColumn = 8;  // 0-based: column 9
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kNameColumns = 12;
constexpr std::size_t kSizeWidth = 7;
constexpr std::size_t kGap = 2;  // the blanks before the date and before the time
constexpr std::size_t kTimeWidth = 6;

// The zero bytes of a record show as blanks too.
bool Blank(char c) {
  return c == ' ' || c == '\0';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  return TrimEnd(text);
}

// [begin, begin + width) of text, trimmed; what lies past its end is missing.
std::string_view Cut(std::string_view text, std::size_t begin, std::size_t width) {
  return begin >= text.size() ? std::string_view{} : Trim(text.substr(begin, width));
}

// The point before the extension: the fixed one, or else the first one after a name without
// blanks that has three characters and a blank (or the end) behind it.
std::size_t FindPoint(std::string_view listing) {
  const auto extension_ends = [&](std::size_t point) {
    const std::size_t behind = point + 1 + kExtensionWidth;
    return behind >= listing.size() || Blank(listing[behind]);
  };
  if (listing.size() > kPointColumn && listing[kPointColumn] == '.' && extension_ends(kPointColumn))
    return kPointColumn;
  for (std::size_t i = 0; i < listing.size() && !Blank(listing[i]); ++i)
    if (listing[i] == '.' && extension_ends(i)) return i;
  return std::string_view::npos;
}

// A word of text from at: empty when at is a blank; at moves behind it.
std::string_view Word(std::string_view text, std::size_t& at) {
  const std::size_t begin = std::min(at, text.size());
  std::size_t end = begin;
  while (end < text.size() && !Blank(text[end])) ++end;
  at = end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

ListingFields SplitListing(std::string_view listing) {
  ListingFields fields;
  const std::size_t point = FindPoint(listing);
  if (point == std::string_view::npos) {
    // Name and extension split at a point among the name's 12 columns, if there is one;
    // then the fixed columns: size 14-20, date 23-30, time 33-38.
    const std::string_view head = listing.substr(0, std::min(listing.size(), kNameColumns));
    const std::size_t dot = head.find('.');
    fields.name = Trim(head.substr(0, dot));
    if (dot != std::string_view::npos) fields.extension = Trim(head.substr(dot + 1));
    fields.size = Cut(listing, 13, kSizeWidth);
    fields.date = Cut(listing, 22, 8);
    fields.time = Cut(listing, 32, kTimeWidth);
    return fields;
  }
  fields.name = Trim(listing.substr(0, point));
  fields.extension = Cut(listing, point + 1, kExtensionWidth);
  // The rest: the size right-aligned in at least 7, the date two blanks on, the time two
  // blanks after it in 6.  A scanned size of 8 digits takes one of the blanks before the
  // date, which stays in its column.
  const std::string_view rest = listing.substr(std::min(listing.size(), point + 5));
  std::size_t at = 0;
  while (at < kSizeWidth && at < rest.size() && Blank(rest[at])) ++at;
  if (at < kSizeWidth) fields.size = Word(rest, at);
  at = std::max(at, kSizeWidth);
  const auto shows = [&](std::size_t i) { return i < rest.size() && !Blank(rest[i]); };
  at += shows(at + 1) ? 1 : kGap;
  fields.date = Word(rest, at);
  fields.time = Cut(rest, at + kGap, kTimeWidth);
  return fields;
}

}  // namespace katalox
