#pragma once
// Moving the browse list's cursor line and tagging: each acts on CurrentIndex and the
// cursor's row in the list window, redrawing only the rows that change.

namespace katalox {

struct BrowseScreen;

// One row up or down; at the page's edge the entry rows scroll by one line.  At either end
// of the catalogue nothing happens.
void CursorUp(BrowseScreen& b);
void CursorDown(BrowseScreen& b);
// PageRows single moves, stopping at the ends.
void PageUp(BrowseScreen& b);
void PageDown(BrowseScreen& b);
// Tags or untags the current entry, updates the count line, then moves down.
void ToggleTag(BrowseScreen& b);

}  // namespace katalox
