#pragma once
// Moving the browse list's cursor line and tagging: each acts on CurrentIndex and the
// cursor's row in the list window, redrawing only the rows that change.

namespace katalox {

struct Program;

// One row up or down; at the page's edge the entry rows scroll by one line.  At either end
// of the catalogue nothing happens.
void CursorUp(Program& p);
void CursorDown(Program& p);
// PageRows single moves, stopping at the ends.
void PageUp(Program& p);
void PageDown(Program& p);
// Tags or untags the current entry, updates the count line, then moves down.
void ToggleTag(Program& p);

}  // namespace katalox
