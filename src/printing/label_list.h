#pragma once
// The files of one disk for its label, gathered from a catalogue sorted by disk number.

#include <cstdint>
#include <vector>

#include "catalog/catalog.h"

namespace katalox {

// The entry numbers of the run of entries with that disk number that starts at the first
// of them in catalogue order, ordered by their whole ListingLine, byte by byte; entries
// with equal lines keep their catalogue order.  Empty when no entry has the number.
std::vector<int> GatherLabelFiles(const Catalog& catalog, std::int64_t disk);

}  // namespace katalox
