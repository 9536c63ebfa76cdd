#include "catalog/catalog_ops.h"

#include <memory>

namespace katalox {

bool AppendEntry(Catalog& catalog, const CatalogEntry& entry) {
  if (catalog.EntryCount() >= kCatalogCapacity) return false;
  auto copy = std::make_unique<CatalogEntry>();
  copy->DiskNumber = entry.DiskNumber;
  // Through assign, so a length byte beyond the capacity (a damaged record) is cut.
  copy->Listing.assign(entry.Listing.view());
  copy->SetTagMark(' ');
  copy->Comment.assign(entry.Comment.view());
  copy->VolumeLabel.assign(entry.VolumeLabel.view());
  catalog.slots.push_back(std::move(copy));
  return true;
}

void RemoveEntry(Catalog& catalog, int index) {
  if (index < 1 || index > catalog.EntryCount()) return;
  if (catalog.At(index).Tagged()) --catalog.TaggedCount;
  catalog.slots.erase(catalog.slots.begin() + (index - 1));
}

}  // namespace katalox
