#pragma once
// The browse list's entry rows as a list view: the rows of the list window above the count
// line, one entry each.

#include "browser/browse_screen.h"
#include "screen/list_view.h"

namespace katalox {

// Whether an entry's row is cleared before its line is written, for a page drawn over
// other entries' longer lines.
enum class RowClearing { kNone, kClear };

ListView EntryList(BrowseScreen& b, RowClearing clearing = RowClearing::kNone);

}  // namespace katalox
