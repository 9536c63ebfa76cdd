#pragma once
// The files kept on more than one disk: --duplicates.

#include <cstddef>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"

namespace katalox::lookup {

// The groups of entries that hold one file: the same name and extension, in either case,
// and the same size (a size of digits as the number it is), on at least two different
// disks.  Each group holds every such entry, in disk number order and then in catalogue
// order; the groups come in order of name, extension and size.  An entry without a name
// and extension is no file.
std::vector<std::vector<const CatalogEntry*>> DuplicateGroups(
    const std::vector<CatalogEntry>& entries);

// A group's first line: the file's name, extension and size in the listing's columns.
std::string DuplicateHeading(const CatalogEntry& entry);
// A line under it: the disk number as --list prints it, in its column of disk_columns, its
// volume label in 15 columns and the file's date.
std::string DuplicateLine(const CatalogEntry& entry, std::size_t disk_columns);

}  // namespace katalox::lookup
