#pragma once
// One catalogue entry as a line of the browse list, and the colours of its rows.

#include <cstddef>
#include <string>

namespace katalox {

struct Program;

// The line of entry index: disk number (at least four digits), a blank, then the first 39
// characters of the listing, two blanks and the volume label (details view), or the name
// and extension, a blank and the comment (comment view).  Empty for an index out of range.
std::string EntryLineText(const Program& p, int index);
// Writes the line of the current entry at the cursor, on the cursor's row only.
void WriteEntryLine(Program& p);

// The current colour from the entry at CurrentIndex: tagged or not.  Without a current
// entry the untagged pair is taken.
void SelectCursorColour(Program& p);
void SelectLineColour(Program& p);

}  // namespace katalox
