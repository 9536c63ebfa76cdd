#pragma once
// Putting the catalogue in order by disk number or by file.

#include <functional>

#include "catalog/catalog.h"

namespace katalox {

// The quicksort on entries l .. r of the table: middle pivot copied, strict comparisons,
// exchange when i <= j, then each part the same way.  Equal keys end in the order these
// steps give, which users see, so it is kept exactly; the parts are taken smaller first,
// which gives the same order and keeps the stack shallow.  key "D" sorts by DiskNumber, "F" by the
// ListingLine; mark, when given, is called with i at every partitioning step.
void SortEntries(Catalog& catalog, int l, int r, char key,
                 const std::function<void(int i)>& mark = {});

// Sorts the whole catalogue by key ("D" or "F"; any other key sorts nothing), sets
// SortedByDisk and clears ResortPending.
void SortWholeCatalog(Catalog& catalog, char key, const std::function<void(int i)>& mark = {});

}  // namespace katalox
