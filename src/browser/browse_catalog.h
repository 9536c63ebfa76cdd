#pragma once
// The catalogue browser: the scrolling entry list with its keys, or (Add, Manual) only the
// forms of new entries.

#include <cstdint>

namespace katalox {

struct Program;

// mode 1: the list, from entry 1, until Esc (nothing at all for an empty catalogue); any
// mode above 1: new entries only.  The catalogue may come back changed, sorted or re-tagged.
void BrowseCatalog(Program& p, std::int16_t mode);

}  // namespace katalox
