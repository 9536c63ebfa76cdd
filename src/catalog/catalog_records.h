#pragma once
// The records of the catalogue file as entries: the reading core under the program's load
// and the lookup commands, with no screen and no file of its own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "catalog/catalog.h"
#include "catalog/catalog_entry.h"

namespace katalox {

enum class RecordsRead { Loaded, TooMany };

// The number of whole records in a catalogue file's bytes.
std::size_t RecordCount(std::span<const std::uint8_t> bytes);

// Each whole record, in file order, as the entry it is read as: untagged.  For those that
// need no catalogue in memory; CatalogFromBytes reads through it.
void ForEachRecord(std::span<const std::uint8_t> bytes,
                   const std::function<void(const CatalogEntry& entry)>& each);

// Appends the records of a catalogue file's bytes to the empty catalogue, in file order,
// untagged, and sets NextDiskNumber; a piece shorter than a record at the end is no entry.
// each, when given, is called after every entry appended, with the count so far.  TooMany,
// the catalogue emptied again, when there are more records than its Capacity.
RecordsRead CatalogFromBytes(std::span<const std::uint8_t> bytes, Catalog& catalog,
                             const std::function<void(int count)>& each = {});

}  // namespace katalox
