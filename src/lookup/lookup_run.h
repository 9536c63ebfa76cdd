#pragma once
// The lookup commands: read the catalogue, print, and give the exit status.  They never
// write a file and never touch the terminal beyond printing.

#include <string>

#include "catalog/catalog_place.h"
#include "lookup/lookup_request.h"

namespace katalox::lookup {

// The grep convention: 0 something printed (--list and --csv: always, when the file could
// be read, an empty one too), 1 --find or --duplicates found nothing, 2 an error, said in
// err: no catalogue at place, or one that cannot be read or is damaged.
inline constexpr int kLookupFound = 0;
inline constexpr int kLookupNothingFound = 1;
inline constexpr int kLookupError = 2;

// out receives what goes to standard output, err the error message.
int RunLookup(const LookupRequest& request, const CataloguePlace& place, std::string& out,
              std::string& err);

}  // namespace katalox::lookup
