#pragma once
// One entry as a line of --find and --list.

#include <string>

#include "catalog/catalog_entry.h"

namespace katalox::lookup {

// Appends the entry's line and its line end to out: the disk number padded as the browse
// list pads it, a blank, the listing in its 39 columns, two blanks, the volume label in 15,
// two blanks, the comment; the blanks at the end trimmed; in UTF-8, every byte as the CP437
// glyph the screen shows for it.
void AppendEntryLine(std::string& out, const CatalogEntry& entry);

}  // namespace katalox::lookup
