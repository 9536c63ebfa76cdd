#pragma once
// One catalogue entry as a line of the browse list, and the colours of its rows.

#include <cstddef>
#include <string>

namespace katalox {

struct BrowseScreen;

// The line of entry index: disk number (at least four digits), a blank, then the first 39
// characters of the listing, two blanks and the volume label (details view), or the name
// and extension, a blank and the comment (comment view).  Empty for an index out of range.
std::string EntryLineText(const BrowseScreen& b, int index);
// Writes the line of the current entry at the cursor, on the cursor's row only.
void WriteEntryLine(BrowseScreen& b);
// Writes the line of entry index from the start of the cursor's row, in the colour of a list
// row or (cursor) of the cursor line; the list row's colour is left current either way.
void DrawEntryRow(BrowseScreen& b, int index, bool cursor);

// The current colour from the entry at CurrentIndex: tagged or not.  Without a current
// entry the untagged pair is taken.
void SelectCursorColour(BrowseScreen& b);
void SelectLineColour(BrowseScreen& b);

}  // namespace katalox
