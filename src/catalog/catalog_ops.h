#pragma once
// Adding entries to and removing them from the in-memory catalogue.

#include "catalog/catalog.h"
#include "catalog/catalog_entry.h"
#include "catalog/directory_line.h"
#include "catalog/text_padding.h"

namespace katalox {

// Adds a copy of entry at the end, untagged, its texts cut to their capacity.  False, with
// nothing added, when all kCatalogCapacity slots are in use: the caller refuses the entry.
bool AppendEntry(Catalog& catalog, const CatalogEntry& entry);

// Removes the entry at index (1 .. EntryCount), keeping TaggedCount in step.  An index out
// of range removes nothing.
void RemoveEntry(Catalog& catalog, int index);

}  // namespace katalox
