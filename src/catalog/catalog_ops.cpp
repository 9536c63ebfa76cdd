/*
 * Adds and removes entries in the catalogue's table and answers questions about disk numbers.
 * Adding and removing leave NextDiskNumber and CatalogChanged as they were.
 */
#include "catalog/catalog_ops.h"

#include <memory>

namespace katalox {

bool AppendEntry(Catalog& catalog, const CatalogEntry& entry) {
  if (catalog.EntryCount() >= catalog.Capacity) return false;
  auto copy = std::make_unique<CatalogEntry>();
  copy->DiskNumber = entry.DiskNumber;
  // Through assign, so a length byte beyond the capacity (a damaged record) is cut.
  copy->Listing.assign(entry.Listing.view());
  // A full 40-character listing brings its mark along, so the blank goes in after the assign;
  // TaggedCount then stays right.
  copy->SetTagMark(' ');
  copy->Comment.assign(entry.Comment.view());
  copy->VolumeLabel.assign(entry.VolumeLabel.view());
  catalog.slots.push_back(std::move(copy));
  return true;
}

void RemoveEntry(Catalog& catalog, int index) {
  if (index < 1 || index > catalog.EntryCount()) return;
  // The mark must be read before the erase destroys the entry.
  if (catalog.At(index).Tagged()) --catalog.TaggedCount;
  catalog.slots.erase(catalog.slots.begin() + (index - 1));
}

std::int16_t DiskNumberAfter(std::int16_t n) {
  return n < INT16_MAX ? static_cast<std::int16_t>(n + 1) : n;
}

bool DiskNumberInUse(const Catalog& catalog, std::int16_t n) {
  for (const auto& entry : catalog.slots) {
    if (entry->DiskNumber == n) return true;
  }
  return false;
}

bool DiskNumbersExhausted(const Catalog& catalog) {
  // NextDiskNumber is 32767 both while that number is still free, after 32766, and once it is
  // used; the search tells the two apart.
  return catalog.NextDiskNumber == INT16_MAX && DiskNumberInUse(catalog, INT16_MAX);
}

}  // namespace katalox
