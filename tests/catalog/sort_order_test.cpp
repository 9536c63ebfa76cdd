#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "catalog/catalog_ops.h"
#include "catalog/sorting.h"

namespace katalox {
namespace {

// Each entry carries its name in the comment, so equal keys can be told apart.
Catalog Make(const std::vector<std::tuple<std::int16_t, std::string, std::string>>& rows) {
  Catalog catalog;
  for (const auto& [disk, listing, name] : rows) {
    CatalogEntry e;
    e.DiskNumber = disk;
    e.Listing = listing;
    e.Comment = name;
    AppendEntry(catalog, e);
  }
  return catalog;
}

std::string Names(const Catalog& catalog) {
  std::string names;
  for (int i = 1; i <= catalog.EntryCount(); ++i) {
    if (!names.empty()) names += ' ';
    names += catalog.At(i).Comment.str();
  }
  return names;
}

// Worked through the steps by hand (middle pivot copied, strict comparisons, exchange when
// i <= j, left part first):
//   disks a2 b1 c2 d1 e2, pivot 2 (c): swap 1,5 -> e b c d a; i stops at 3, swap 3,4
//   -> e b d c a, i=4 j=3.  Left 1..3 (e2 b1 d1), pivot 1 (b): swap 1,3 -> d b e.
//   Right 4..5 (c2 a2), pivot 2: swap -> a c.
//   files B1 A1 B2 A2, pivot A (A1): swap 1,4 -> A2 A1 B2 B1; j stops at 2, i=2 swaps
//   with itself.  Right 3..4 (B2 B1), pivot B: swap -> B1 B2.
TEST(SortEntries, EqualKeysEndInTheOrderOfTheSteps) {
  Catalog by_disk =
      Make({{2, "X", "a"}, {1, "X", "b"}, {2, "X", "c"}, {1, "X", "d"}, {2, "X", "e"}});
  SortEntries(by_disk, 1, by_disk.EntryCount(), 'D');
  EXPECT_EQ(Names(by_disk), "d b e a c");

  Catalog by_file = Make({{1, "B", "B1"}, {2, "A", "A1"}, {3, "B", "B2"}, {4, "A", "A2"}});
  SortEntries(by_file, 1, by_file.EntryCount(), 'F');
  EXPECT_EQ(Names(by_file), "A2 A1 B1 B2");

  // Already in disk order, equal disks still change places.
  Catalog sorted = Make({{1, "X", "p"}, {1, "X", "q"}, {1, "X", "r"}});
  SortEntries(sorted, 1, 3, 'D');
  EXPECT_EQ(Names(sorted), "r q p");
}

TEST(SortEntries, FileKeyComparesTheListingLineAsUnsignedText) {
  const std::string name = "DATA    .TXT  ";
  Catalog catalog = Make({
      {1, name + "1234567  01/01/92  12:00p", "seven-digit size"},
      {1, name + "    512  12/31/91  12:00p", "dated 1991"},
      {1, name + "    512  01/01/92  12:00p", "dated 1992"},
      {1,
       "\x82"
       "TE     .TXT",
       "high character"},
      {1, "ZZ      .TXT", "plain Z"},
      {1, "ZZ      .TXT ", "trailing blank"},
  });
  SortEntries(catalog, 1, catalog.EntryCount(), 'F');
  EXPECT_EQ(Names(catalog),
            "dated 1992 dated 1991 seven-digit size plain Z trailing blank high character");
}

TEST(SortEntries, TheTagMarkIsNotPartOfTheKey) {
  // Two 40-character lines equal but for the tag cell: the steps treat them as equal keys,
  // just as when neither is tagged.
  const std::string line(40, 'M');
  Catalog tagged = Make({{1, line, "one"}, {1, line, "two"}, {1, line.substr(0, 39), "short"}});
  tagged.At(1).SetTagMark('#');
  Catalog plain = Make({{1, line, "one"}, {1, line, "two"}, {1, line.substr(0, 39), "short"}});
  SortEntries(tagged, 1, 3, 'F');
  SortEntries(plain, 1, 3, 'F');
  EXPECT_EQ(Names(tagged), Names(plain));
  EXPECT_EQ(Names(tagged).substr(0, 5), "short");
}

TEST(SortEntries, OtherKeysAndEmptyRangesChangeNothing) {
  Catalog catalog = Make({{3, "C", "c"}, {1, "A", "a"}, {2, "B", "b"}});
  SortEntries(catalog, 1, 3, 'X');
  SortEntries(catalog, 1, 3, 'd');
  EXPECT_EQ(Names(catalog), "c a b");
  Catalog empty;
  SortEntries(empty, 1, 0, 'D');
  EXPECT_EQ(empty.EntryCount(), 0);

  int marks = 0;
  Catalog one = Make({{5, "A", "only"}});
  SortEntries(one, 1, 1, 'F', [&](int i) {
    ++marks;
    EXPECT_EQ(i, 2);
  });
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(Names(one), "only");
}

TEST(SortEntries, LargeCataloguesEndInOrder) {
  Catalog catalog;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245u + 12345u;
    CatalogEntry e;
    e.DiskNumber = static_cast<std::int16_t>(seed >> 16);
    e.Listing = std::to_string(seed % 977);
    AppendEntry(catalog, e);
  }
  SortEntries(catalog, 1, catalog.EntryCount(), 'D');
  for (int i = 2; i <= catalog.EntryCount(); ++i) {
    ASSERT_LE(catalog.At(i - 1).DiskNumber, catalog.At(i).DiskNumber);
  }
  SortEntries(catalog, 1, catalog.EntryCount(), 'F');
  for (int i = 2; i <= catalog.EntryCount(); ++i) {
    ASSERT_LE(catalog.At(i - 1).Listing.view(), catalog.At(i).Listing.view());
  }
}

// The steps on plain texts, compared cell by cell as unsigned codes: what the sort must give
// however it compares.
void ReferenceSort(std::vector<std::pair<std::string, int>>& rows, int l, int r) {
  const auto less = [](std::string_view a, std::string_view b) {
    const std::size_t n = std::min({a.size(), b.size(), std::size_t{39}});
    for (std::size_t k = 0; k < n; ++k) {
      const auto x = static_cast<unsigned char>(a[k]);
      const auto y = static_cast<unsigned char>(b[k]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  };
  const auto key = [&](int i) -> const std::string& { return rows[std::size_t(i - 1)].first; };
  int i = l;
  int j = r;
  const std::string x = key((l + r) / 2);
  do {
    while (less(key(i), x)) ++i;
    while (less(x, key(j))) --j;
    if (i <= j) {
      std::swap(rows[std::size_t(i - 1)], rows[std::size_t(j - 1)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (l < j) ReferenceSort(rows, l, j);
  if (i < r) ReferenceSort(rows, i, r);
}

// Listings of every length up to 40, many alike in their first cells, with bytes above 127
// and below 32: the entries end in exactly the order of the plain steps.
TEST(SortEntries, ListingsOfAnyLengthAndAnyByteEndAsThePlainStepsPutThem) {
  const char cells[] = {' ', 'A', 'B', '\0', '\x7f', '\x80', '\xff', '.'};
  std::uint32_t seed = 99;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  Catalog catalog;
  std::vector<std::pair<std::string, int>> rows;
  for (int i = 0; i < 4000; ++i) {
    std::string listing(next() % 41, ' ');
    // Mostly the same first cells, so that the later ones decide.
    for (std::size_t k = 0; k < listing.size(); ++k)
      listing[k] = k < 6 && next() % 4 != 0 ? 'A' : cells[next() % sizeof cells];
    CatalogEntry e;
    e.Listing = listing;
    e.Comment = std::to_string(i);
    AppendEntry(catalog, e);
    rows.emplace_back(std::string(catalog.At(i + 1).Listing.view()), i);
  }
  SortEntries(catalog, 1, catalog.EntryCount(), 'F');
  ReferenceSort(rows, 1, static_cast<int>(rows.size()));
  for (int i = 1; i <= catalog.EntryCount(); ++i) {
    ASSERT_EQ(catalog.At(i).Comment.str(), std::to_string(rows[std::size_t(i - 1)].second)) << i;
  }
}

// The order that makes these steps go deepest into their left parts, as the ranks of n
// entries: McIlroy's adversary, turned to the left.  Entries start undecided, below every
// decided one; of two undecided entries compared, the one that is not the latest pivot
// candidate is decided, above all decided so far.
std::vector<int> DeepestOrder(int n) {
  const int undecided = 0;
  std::vector<int> rank(static_cast<std::size_t>(n), undecided);
  int decided = 2 * n;
  int candidate = -1;
  const auto less = [&](int a, int b) {
    auto& ra = rank[static_cast<std::size_t>(a)];
    auto& rb = rank[static_cast<std::size_t>(b)];
    if (ra == undecided && rb == undecided) (a == candidate ? ra : rb) = decided--;
    if (ra == undecided) {
      candidate = a;
    } else if (rb == undecided) {
      candidate = b;
    }
    return ra < rb;
  };
  std::vector<int> ids(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) ids[static_cast<std::size_t>(k)] = k;
  // The steps, left part first, with the parts still to sort on a list rather than the
  // stack, which this order would take 50000 calls deep.
  std::vector<std::pair<int, int>> parts{{1, n}};
  while (!parts.empty()) {
    const auto [l, r] = parts.back();
    parts.pop_back();
    int i = l;
    int j = r;
    const int x = ids[std::size_t((l + r) / 2 - 1)];
    do {
      while (less(ids[std::size_t(i - 1)], x)) ++i;
      while (less(x, ids[std::size_t(j - 1)])) --j;
      if (i <= j) std::swap(ids[std::size_t(i - 1)], ids[std::size_t(j - 1)]), ++i, --j;
    } while (i <= j);
    if (i < r) parts.emplace_back(i, r);
    if (l < j) parts.emplace_back(l, j);
  }
  return rank;
}

// Entries in the order that makes the steps' left parts largest: the sort still ends in
// order, its stack no deeper than a few dozen calls.  A call for each left part would take
// it a call deeper for nearly every entry: here 5000, in the largest catalogue 99998, which
// overflows the stack.  (The steps take time to match, so the catalogue is kept small.)
TEST(SortEntries, TheMostUnevenOrderKeepsTheStackShallow) {
  constexpr int kEntries = 5000;
  Catalog catalog;
  catalog.Capacity = kEntries;
  for (const int rank : DeepestOrder(kEntries)) {
    std::string listing = std::to_string(rank);
    CatalogEntry e;
    e.Listing = std::string(8 - listing.size(), '0') + listing;
    ASSERT_TRUE(AppendEntry(catalog, e));
  }
  std::uintptr_t top = 0;
  std::uintptr_t deepest = UINTPTR_MAX;
  SortEntries(catalog, 1, kEntries, 'F', [&](int) {
    const char here = 0;
    const auto at = reinterpret_cast<std::uintptr_t>(&here);
    if (top == 0) top = at;
    deepest = std::min(deepest, at);
  });
  for (int i = 2; i <= kEntries; ++i)
    ASSERT_LE(catalog.At(i - 1).Listing.view(), catalog.At(i).Listing.view()) << i;
  EXPECT_LT(top - deepest, 64u * 1024u);
}

}  // namespace
}  // namespace katalox
