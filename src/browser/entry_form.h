#pragma once
// The seven-row entry form: typing replaces a row's field on Enter, Ctrl+A turns the fields
// into a catalogue entry.  The window is the inside of the "NEW ENTRY" box, fields on rows
// 1 to 7 from column 12, the labels before them; the starting field texts are the caller's.

#include <string>
#include <string_view>

namespace katalox {

struct BrowseScreen;

inline constexpr int kFormNewEntry = 1;
inline constexpr int kFormChange = 0;
// The right-aligned columns of every value but the comment.
inline constexpr int kFormFieldWidth = 12;

// Runs the form until Esc (returns true: aborted) or an accepted Ctrl+A (false; the entry
// was appended, or the one at CurrentIndex rewritten).
bool RunEntryForm(BrowseScreen& b, int mode);

// The labels of rows 1 to 7 from column 1 of the current window, each followed by its field:
// all of them for a change, only the disk number for a new entry.
void WriteFormLabels(BrowseScreen& b, int mode);

// Enter on the cursor's row: takes what was typed and moves to the next row.
void CommitField(BrowseScreen& b);
// Ctrl+A: true when the form has been turned into an entry and ends.
bool AcceptForm(BrowseScreen& b, int mode);

// The last six characters of text.
std::string KeepLastSix(std::string_view text);

}  // namespace katalox
