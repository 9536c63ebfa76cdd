#pragma once
// The in-memory catalogue: a table of separately allocated entries, from 1; up to 10000, or
// as many as the ENTRIES line of devices.cfg allows, at most 99999.

#include <cstdint>
#include <memory>
#include <vector>

#include "catalog/catalog_entry.h"

namespace katalox {

// Without ENTRIES a catalogue stays within what the earlier releases read.
inline constexpr int kCatalogCapacity = 10000;
inline constexpr int kLargestCatalogCapacity = 99999;

struct Catalog {
  // Slot i (1 .. EntryCount) is slots[i - 1]; catalogue order is table order.
  std::vector<std::unique_ptr<CatalogEntry>> slots;
  std::int16_t NextDiskNumber = 1;
  int Capacity = kCatalogCapacity;  // entries it may hold
  int TaggedCount = 0;
  bool SortedByDisk = false;
  bool ResortPending = false;
  // Entries were added, changed or deleted since the start or the last save; tags and the
  // order are no change.
  bool CatalogChanged = false;

  int EntryCount() const { return static_cast<int>(slots.size()); }
  CatalogEntry& At(int index) { return *slots[static_cast<std::size_t>(index - 1)]; }
  const CatalogEntry& At(int index) const { return *slots[static_cast<std::size_t>(index - 1)]; }
};

}  // namespace katalox
