/*
 * Pins down the catalogue's record format in both directions: an entry turned into bytes and back,
 * and a whole catalogue turned into the bytes of its file. The in-memory layout keeps the tag
 * mark, while the saved one blanks it, so a saved record can differ from the entry it came from.
 * Once such a record has been loaded, though, writing it out again must give the same bytes, which
 * the last test checks with extreme values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "catalog/catalog_entry.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_ops.h"

namespace katalox {
namespace {

// Views record i, counted from 0, without copying: i = 2 covers bytes 200 to 299. The vector must
// outlive the span and hold at least i + 1 records.
std::span<const std::uint8_t, kEntrySize> Record(const std::vector<std::uint8_t>& bytes, int i) {
  return std::span<const std::uint8_t, kEntrySize>(bytes.data() + i * kEntrySize, kEntrySize);
}

TEST(CatalogRecord, LaysOutTheHundredBytes) {
  CatalogEntry e;
  e.DiskNumber = -2;  // 0xFFFE little-endian
  e.Listing = "AB";
  e.SetTagMark('#');
  e.Comment = "C";
  e.VolumeLabel = "VOL";
  std::array<std::uint8_t, kEntrySize> bytes{};
  // The record is 2 bytes of disk number, then a length byte and the cells of each text: 2 + 41 +
  // 41 + 16 = 100. The 40th listing cell is therefore byte 2 + 1 + 39 = 42.
  EntryToBytes(e, bytes);
  EXPECT_EQ(bytes[0], 0xFE);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2], 2);
  EXPECT_EQ(bytes[3], 'A');
  EXPECT_EQ(bytes[42], '#');  // the tag mark cell, whatever the length
  EXPECT_EQ(bytes[43], 1);
  EXPECT_EQ(bytes[44], 'C');
  EXPECT_EQ(bytes[84], 3);
  EXPECT_EQ(bytes[85], 'V');

  const CatalogEntry back = EntryFromBytes(bytes);
  EXPECT_EQ(back.DiskNumber, -2);
  EXPECT_EQ(back.Listing.str(), "AB");
  EXPECT_TRUE(back.Tagged());
}

// The save stores Listing as its first 39 characters and a space: the tag never reaches the
// file, a 38-character line grows to 39, and one of 40 loses its 40th cell.
TEST(CatalogToBytes, StoresListingAsThirtyNineCharactersAndASpace) {
  Catalog catalog;
  const std::string l38(38, 'a'), l39(39, 'b'), l40 = std::string(39, 'c') + "d";
  for (const std::string& listing : {l38, l39, l40, std::string()}) {
    CatalogEntry e;
    e.DiskNumber = 3;
    e.Listing = listing;
    AppendEntry(catalog, e);
  }
  // Marked after the append, because AppendEntry clears the mark in its copy.
  catalog.At(1).SetTagMark('#');

  const std::vector<std::uint8_t> bytes = CatalogToBytes(catalog);
  ASSERT_EQ(bytes.size(), 4 * kEntrySize);
  const struct {
    int length;
    char last;
  } expected[] = {{39, ' '}, {40, ' '}, {40, ' '}, {1, ' '}};
  // The empty listing gains the space as well, which is why its stored length is 1 and back() has
  // a character to read.
  for (int i = 0; i < 4; ++i) {
    const CatalogEntry stored = EntryFromBytes(Record(bytes, i));
    EXPECT_EQ(stored.Listing.length, expected[i].length) << i;
    EXPECT_EQ(stored.Listing.view().back(), expected[i].last) << i;
    EXPECT_FALSE(stored.Tagged()) << i;
  }
  EXPECT_EQ(EntryFromBytes(Record(bytes, 2)).Listing.view().substr(0, 39), std::string(39, 'c'));
}

// A record written by the save is, once loaded, the same 100 bytes in memory.
TEST(CatalogToBytes, RecordsWrittenByTheSaveLoadByteForByte) {
  Catalog catalog;
  const struct {
    std::int16_t disk;
    std::string listing, comment, label;
  } rows[] = {{1, "README  .        512  01/05/92   1:07p", std::string(40, ' '), "DISK1"},
              {-32768, std::string(40, 'x'), "", ""},
              {32767, "\x01\xff\x80", std::string(40, '\xdb'), std::string(15, 'L')}};
  for (const auto& r : rows) {
    CatalogEntry e;
    e.DiskNumber = r.disk;
    e.Listing = r.listing;
    e.Comment = r.comment;
    e.VolumeLabel = r.label;
    AppendEntry(catalog, e);
  }
  // This row's listing fills all 40 cells, so the mark lands on a cell that its length counts.
  catalog.At(2).SetTagMark('#');
  const std::vector<std::uint8_t> file = CatalogToBytes(catalog);

  Catalog loaded;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(AppendEntry(loaded, EntryFromBytes(Record(file, i))));
    std::array<std::uint8_t, kEntrySize> in_memory{};
    // At counts from 1, Record from 0.
    EntryToBytes(loaded.At(i + 1), in_memory);
    EXPECT_TRUE(std::equal(in_memory.begin(), in_memory.end(), Record(file, i).begin())) << i;
  }
}

}  // namespace
}  // namespace katalox
