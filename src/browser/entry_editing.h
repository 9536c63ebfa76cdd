#pragma once
// New, changed and deleted entries, from the browse list (and new ones from Add, Manual).

namespace katalox {

struct BrowseScreen;

// Empty forms one after another, each accepted one appended, until Esc.  From the list
// (mode 1) the page is drawn from entry 1 afterwards.
void NewEntries(BrowseScreen& b);
// The entry at CurrentIndex beside a form filled from it; the page is rebuilt from it.
// Called with the list's boxes open.
void ChangeEntry(BrowseScreen& b);
// Removes the entry at CurrentIndex at once; an emptied catalogue ends the browse.  Called
// with the list's boxes open.
void DeleteEntry(BrowseScreen& b);

}  // namespace katalox
