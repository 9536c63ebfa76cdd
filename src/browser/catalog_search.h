#pragma once
// Searching the listings forward for a typed text, from the browse list.

#include <string_view>

namespace katalox {

struct Catalog;
struct BrowseScreen;

// The first entry from start to the end whose shown listing holds lower or upper; 0 when
// none does.  An empty text is found in every listing that is not empty.
int FindInListings(const Catalog& catalog, int start, std::string_view lower,
                   std::string_view upper);

// Asks for a text under the list and redraws the list from the entry found, which heads
// the page; a repeated text goes on behind the last hit.
void SearchCatalog(BrowseScreen& b);

}  // namespace katalox
