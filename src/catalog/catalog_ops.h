#pragma once
// Adding entries to and removing them from the in-memory catalogue.

#include <cstdint>

#include "catalog/catalog.h"
#include "catalog/catalog_entry.h"
#include "catalog/directory_line.h"
#include "catalog/text_padding.h"

namespace katalox {

// Adds a copy of entry at the end, untagged, its texts cut to their capacity.  False, with
// nothing added, when the catalogue holds its Capacity: the caller refuses the entry.
bool AppendEntry(Catalog& catalog, const CatalogEntry& entry);

// Removes the entry at index (1 .. EntryCount), keeping TaggedCount in step.  An index out
// of range removes nothing.
void RemoveEntry(Catalog& catalog, int index);

// Disk numbers stop at the last 16-bit number, 32767, rather than wrap to negative ones:
// the number after n, or 32767 again after 32767.  Loading and adding both follow it.
std::int16_t DiskNumberAfter(std::int16_t n);

// Whether an entry carries disk number n.
bool DiskNumberInUse(const Catalog& catalog, std::int16_t n);

// A new diskette cannot be given NextDiskNumber when it is the last number and already
// belongs to another diskette.
bool DiskNumbersExhausted(const Catalog& catalog);

}  // namespace katalox
