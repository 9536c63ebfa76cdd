#pragma once
// The 43-byte record of the previous release: the DiskNumber and Listing that open the
// CatalogEntry, byte for byte.  The 51-byte record before it starts with the same layout.

#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/catalog_entry.h"

namespace katalox::converters {

inline constexpr std::size_t kShortRecordSize = offsetof(CatalogEntry, Comment);
static_assert(kShortRecordSize == 43);

// The entry's disk number and listing; the rest of the entry is empty.  A length byte
// above 40 keeps the first 40 characters; cells past the length are zero.
CatalogEntry EntryFromShortRecord(std::span<const std::uint8_t, kShortRecordSize> in);

void ShortRecordFromEntry(const CatalogEntry& entry, std::span<std::uint8_t, kShortRecordSize> out);

}  // namespace katalox::converters
