/*
 * Checks that appending puts an untagged copy of an entry at the end of an in-memory catalogue,
 * and that removing one closes the gap, with positions counted from 1 to EntryCount. Appending
 * answers false once the table is full, and removing at a position outside the range changes
 * nothing. Entries come from a small helper or, to get damaged lengths, from raw record bytes.
 */
#include "catalog/catalog_ops.h"

#include <gtest/gtest.h>

#include <array>

namespace katalox {
namespace {

CatalogEntry Entry(std::int16_t disk, std::string_view listing) {
  CatalogEntry e;
  e.DiskNumber = disk;
  e.Listing = listing;
  e.Comment = std::string(40, ' ');
  e.VolumeLabel = "LABEL";
  return e;
}

TEST(AppendEntry, CopiesTheEntryUntaggedWithItsTextsCut) {
  Catalog catalog;
  CatalogEntry source = Entry(42, "README  .        512  01/05/92   1:07p");
  source.SetTagMark('#');
  ASSERT_TRUE(AppendEntry(catalog, source));
  source.DiskNumber = 7;  // the catalogue keeps a copy, not the caller's record

  ASSERT_EQ(catalog.EntryCount(), 1);
  const CatalogEntry& added = catalog.At(1);
  EXPECT_EQ(added.DiskNumber, 42);
  EXPECT_EQ(added.Listing.length, 38);
  EXPECT_EQ(added.TagMark(), ' ');
  EXPECT_EQ(added.VolumeLabel.str(), "LABEL");

  // A damaged record's length bytes beyond the capacity are cut to it.
  std::array<std::uint8_t, kEntrySize> raw;
  raw.fill('x');
  // Each length byte sits just before its text: 2 for Listing, 2 + 1 + 40 = 43 for Comment, 43 + 1
  // + 40 = 84 for VolumeLabel. So 200 and 41 come out as 40, and 255 as 15.
  raw[2] = 200;
  raw[43] = 41;
  raw[84] = 255;
  const CatalogEntry damaged = EntryFromBytes(raw);
  ASSERT_TRUE(AppendEntry(catalog, damaged));
  EXPECT_EQ(catalog.At(2).Listing.length, 40);
  EXPECT_EQ(catalog.At(2).Comment.length, 40);
  EXPECT_EQ(catalog.At(2).VolumeLabel.length, 15);
  EXPECT_FALSE(catalog.At(2).Tagged());
}

TEST(AppendEntry, RefusesAnEntryWhenTheTableIsFull) {
  Catalog catalog;
  for (int i = 0; i < kCatalogCapacity; ++i) ASSERT_TRUE(AppendEntry(catalog, Entry(1, "A")));
  EXPECT_FALSE(AppendEntry(catalog, Entry(2, "B")));
  EXPECT_EQ(catalog.EntryCount(), kCatalogCapacity);
  EXPECT_EQ(catalog.At(kCatalogCapacity).DiskNumber, 1);
}

TEST(RemoveEntry, ClosesTheGapAndKeepsTheTagCount) {
  Catalog catalog;
  for (std::int16_t d : {1, 2, 3}) AppendEntry(catalog, Entry(d, "X"));
  catalog.At(2).SetTagMark('#');
  // Set by hand to match the one mark, so that removing the tagged entry has a count to take from
  // 1 to 0.
  catalog.TaggedCount = 1;

  RemoveEntry(catalog, 2);
  ASSERT_EQ(catalog.EntryCount(), 2);
  EXPECT_EQ(catalog.At(1).DiskNumber, 1);
  EXPECT_EQ(catalog.At(2).DiskNumber, 3);
  EXPECT_EQ(catalog.TaggedCount, 0);

  RemoveEntry(catalog, 3);  // out of range: nothing
  RemoveEntry(catalog, 0);
  EXPECT_EQ(catalog.EntryCount(), 2);

  // Position 1 both times: after the first call the entry for disk 3 has moved down to it.
  RemoveEntry(catalog, 1);
  RemoveEntry(catalog, 1);
  EXPECT_EQ(catalog.EntryCount(), 0);
  EXPECT_EQ(catalog.TaggedCount, 0);
}

}  // namespace
}  // namespace katalox
