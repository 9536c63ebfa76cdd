#pragma once
// Sorting the catalogue as the user sees it: the "SORTING" box and its turning mark.

#include "catalog/catalog.h"

namespace katalox {

struct ScreenServices;

// Sorts the whole catalogue by key ("D" or "F"; any other key sorts nothing) in the
// "SORTING" box with its turning mark, beeps three times and sets SortedByDisk and
// ResortPending.  Not a change of the catalogue: CatalogChanged stays as it is.
void SortCatalog(ScreenServices& ui, Catalog& catalog, char key);

}  // namespace katalox
