/*
 * Converts between a CatalogEntry and the short record of its opening bytes, going through a
 * full-size byte image in both directions.
 */
#include "converters/short_record.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace katalox::converters {

CatalogEntry EntryFromShortRecord(std::span<const std::uint8_t, kShortRecordSize> in) {
  // Zeroed, so that the fields the short record lacks do not read as stray bytes.
  std::array<std::uint8_t, kEntrySize> bytes{};
  std::copy(in.begin(), in.end(), bytes.begin());
  const CatalogEntry read = EntryFromBytes(bytes);
  // Rebuilt rather than copied, so nothing past the text's length is carried over.
  CatalogEntry entry;
  entry.DiskNumber = read.DiskNumber;
  entry.Listing.assign(read.Listing.view());
  return entry;
}

void ShortRecordFromEntry(const CatalogEntry& entry,
                          std::span<std::uint8_t, kShortRecordSize> out) {
  // EntryToBytes fills a whole entry; only its first 43 bytes go out.
  std::array<std::uint8_t, kEntrySize> bytes{};
  EntryToBytes(entry, bytes);
  std::copy_n(bytes.begin(), kShortRecordSize, out.begin());
}

}  // namespace katalox::converters
