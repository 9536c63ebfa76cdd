#pragma once
// The catalogue record: 100 bytes, the same in memory and in the catalogue file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/short_string.h"

namespace katalox {

inline constexpr std::size_t kEntrySize = 100;
inline constexpr std::size_t kTagMarkOffset = 42;  // 40th cell of Listing
// The listing's text as shown: the cells before its tag mark.
inline constexpr std::size_t kListingTextCells = 39;

struct CatalogEntry {
  std::int16_t DiskNumber = 0;  // offset 0, little-endian in the file
  ShortString<40> Listing;      // offset 2: the ListingLine; cell 40 is the tag mark
  ShortString<40> Comment;      // offset 43
  ShortString<15> VolumeLabel;  // offset 84

  char TagMark() const { return Listing.cells[kListingTextCells]; }
  void SetTagMark(char mark) { Listing.cells[kListingTextCells] = mark; }
  std::string_view ListingText() const { return Listing.view().substr(0, kListingTextCells); }
  bool Tagged() const { return TagMark() == '#'; }
};

static_assert(sizeof(CatalogEntry) == kEntrySize);
static_assert(offsetof(CatalogEntry, Listing) == 2);
static_assert(offsetof(CatalogEntry, Comment) == 43);
static_assert(offsetof(CatalogEntry, VolumeLabel) == 84);

// The record as stored: byte-exact, DiskNumber little-endian whatever the host.
void EntryToBytes(const CatalogEntry& entry, std::span<std::uint8_t, kEntrySize> out);
CatalogEntry EntryFromBytes(std::span<const std::uint8_t, kEntrySize> in);

}  // namespace katalox
