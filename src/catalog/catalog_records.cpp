/*
 * Cuts a catalogue file's bytes into 100-byte records and fills a catalogue from them. Loading
 * passes each record through AppendEntry, which enforces the capacity, while the highest disk
 * number seen decides the next one.
 */
#include "catalog/catalog_records.h"

#include <algorithm>
#include <cstdint>

#include "catalog/catalog_ops.h"

namespace katalox {

std::size_t RecordCount(std::span<const std::uint8_t> bytes) {
  return bytes.size() / kEntrySize;
}

void ForEachRecord(std::span<const std::uint8_t> bytes,
                   const std::function<void(const CatalogEntry& entry)>& each) {
  for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
    CatalogEntry entry = EntryFromBytes(bytes.subspan(at).first<kEntrySize>());
    // The file carries no tags, whatever the cell holds.
    entry.SetTagMark(' ');
    each(entry);
  }
}

RecordsRead CatalogFromBytes(std::span<const std::uint8_t> bytes, Catalog& catalog,
                             const std::function<void(int count)>& each) {
  catalog.slots.clear();
  // A long file reserves no more than Capacity slots.
  catalog.slots.reserve(
      std::min<std::size_t>(RecordCount(bytes), static_cast<std::size_t>(catalog.Capacity)));
  std::int16_t highest = 1;
  bool full = false;
  ForEachRecord(bytes, [&](const CatalogEntry& entry) {
    // ForEachRecord cannot be stopped early, so the records after the refused one are passed over
    // here.
    if (full) return;
    if (entry.DiskNumber > highest) highest = entry.DiskNumber;
    if (!AppendEntry(catalog, entry)) {
      full = true;
      return;
    }
    if (each) each(catalog.EntryCount());
  });
  if (full) {
    catalog.slots.clear();
    return RecordsRead::TooMany;
  }
  // Disks 3, 7 and 5 give 8; no records give 1, the starting value of highest.
  catalog.NextDiskNumber = catalog.EntryCount() > 0 ? DiskNumberAfter(highest) : highest;
  return RecordsRead::Loaded;
}

}  // namespace katalox
