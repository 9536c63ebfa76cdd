#include "catalog/sorting.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace katalox {

namespace {

std::uint64_t BigEndian(std::uint64_t x) {
  return std::endian::native == std::endian::little ? __builtin_bswap64(x) : x;
}

// The ListingLine as compared.  Its 40th cell is the tag mark, a space when untagged: two
// 40-character lines never differ there, so it is left out and tagging never moves an entry.
std::string_view FileKeyOf(const CatalogEntry& entry) {
  return entry.Listing.view();
}

// Unsigned character codes, the first difference deciding; a prefix comes first.
bool Less(std::string_view a, std::string_view b) {
  const std::size_t n = std::min({a.size(), b.size(), std::size_t{39}});
  // Most listings differ within the name: its first eight cells, compared as one big-endian
  // number, order as the cells do, without a call.
  if (n >= 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a.data(), 8);
    std::memcpy(&y, b.data(), 8);
    if (x != y) return BigEndian(x) < BigEndian(y);
  }
  const int c = std::memcmp(a.data(), b.data(), n);
  return c < 0 || (c == 0 && a.size() < b.size());
}

bool Less(std::int16_t a, std::int16_t b) {
  return a < b;
}

std::int16_t DiskKeyOf(const CatalogEntry& entry) {
  return entry.DiskNumber;
}

// The pivot is a copy, so the exchanges cannot change it.
struct FilePivot {
  char text[40];
  std::size_t length;
  explicit FilePivot(std::string_view key) : length(key.size()) {
    std::memcpy(text, key.data(), key.size());
  }
  operator std::string_view() const { return {text, length}; }
};

std::int16_t PivotOf(std::int16_t key) {
  return key;
}
FilePivot PivotOf(std::string_view key) {
  return FilePivot(key);
}

constexpr int kFetchAhead = 8;

template <typename KeyFn>
void Quicksort(Catalog& catalog, int l, int r, KeyFn key_of, const std::function<void(int)>& mark) {
  auto& slots = catalog.slots;
  // These steps count the table from 1.
  const std::unique_ptr<CatalogEntry>* const table = slots.data();
  auto at = [table](int index) -> const CatalogEntry& { return *table[index - 1]; };
  auto fetch = [table](int index) { __builtin_prefetch(table[index - 1].get()); };
  for (;;) {
    int i = l;
    int j = r;
    const auto pivot = PivotOf(key_of(at((l + r) / 2)));
    const decltype(key_of(at(l))) x = pivot;
    do {
      // Each scan walks the table a slot at a time, but every slot leads elsewhere in the
      // heap: the entry a few slots on is fetched while this one is compared.
      while (Less(key_of(at(i)), x)) {
        ++i;
        if (i + kFetchAhead <= r) fetch(i + kFetchAhead);
      }
      while (Less(x, key_of(at(j)))) {
        --j;
        if (j - kFetchAhead >= l) fetch(j - kFetchAhead);
      }
      if (i <= j) {
        std::swap(slots[static_cast<std::size_t>(i - 1)], slots[static_cast<std::size_t>(j - 1)]);
        ++i;
        --j;
      }
      if (mark) mark(i);
    } while (i <= j);
    // The parts l..j and i..r are sorted apart, so the order they are taken in changes
    // nothing but the turning mark.  The smaller is sorted by recursion and the larger by
    // going round: an unlucky order of 99999 entries would otherwise go 50000 calls deep
    // and overflow the stack.
    if (j - l < r - i) {
      if (l < j) Quicksort(catalog, l, j, key_of, mark);
      if (i >= r) return;
      l = i;
    } else {
      if (i < r) Quicksort(catalog, i, r, key_of, mark);
      if (l >= j) return;
      r = j;
    }
  }
}

}  // namespace

void SortEntries(Catalog& catalog, int l, int r, char key, const std::function<void(int)>& mark) {
  if (l < 1 || r > catalog.EntryCount() || l > r) return;
  if (key == 'D') Quicksort(catalog, l, r, DiskKeyOf, mark);
  if (key == 'F') Quicksort(catalog, l, r, FileKeyOf, mark);
}

void SortWholeCatalog(Catalog& catalog, char key, const std::function<void(int)>& mark) {
  catalog.SortedByDisk = key == 'D';
  if ((key == 'D' || key == 'F') && catalog.EntryCount() >= 1) {
    SortEntries(catalog, 1, catalog.EntryCount(), key, mark);
  }
  catalog.ResortPending = false;
}

}  // namespace katalox
