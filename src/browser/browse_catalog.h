#pragma once
// The catalogue browser: the scrolling entry list with its keys, or (Add, Manual) only the
// forms of new entries.

#include <cstdint>

#include "browser/browse_screen.h"

namespace katalox {

// mode 1: the list, from entry 1, until Esc (nothing at all for an empty catalogue); any
// mode above 1: new entries only.  The catalogue may come back changed, sorted or re-tagged;
// the search remembers the last text and hit for the next call.
void BrowseCatalog(ScreenServices& ui, Catalog& catalog, const Settings& settings,
                   SearchState& search, std::int16_t mode);
// The same on a BrowseScreen the caller holds, its state set afresh first.
void RunBrowse(BrowseScreen& b, std::int16_t mode);

}  // namespace katalox
