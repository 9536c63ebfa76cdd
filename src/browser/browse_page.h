#pragma once
// The browse list's two boxes and one page of entry lines.

namespace katalox {

struct BrowseScreen;

// Opens a "VALID KEYS" box from row R + E + top down to row R + E + 24, the key help of the
// list (top 17), of a new entry's form (18) or of a change (17), or the search prompt (18).
void OpenValidKeysBox(BrowseScreen& b, int top);
// Opens the key help and list boxes and draws the page from entry top (8 entries earlier
// when fewer than 8 follow it); the cursor line is the page's first, CurrentIndex its entry.
void DrawBrowsePage(BrowseScreen& b, int top);
// Hides the pointer, closes both boxes and draws the page from top afresh.
void RebuildPage(BrowseScreen& b, int top);
// Hides the pointer and closes the list and key help boxes.
void CloseBrowseBoxes(BrowseScreen& b);
// The "TAGGED FILES" line under the entries; the cursor goes back to column 1 of its row,
// with EditNormal as the colour.
void ShowTaggedCount(BrowseScreen& b);
// The two arrow marks in the list box's left frame, when there is a mouse.
void DrawMouseMarks(BrowseScreen& b);

}  // namespace katalox
