#pragma once
// The lookup commands: read the catalogue, print, and give the exit status.  They never
// write a file and never touch the terminal beyond printing.

#include <filesystem>
#include <string>

#include "catalog/catalog.h"
#include "catalog/catalog_place.h"
#include "lookup/lookup_request.h"

namespace katalox::lookup {

// The grep convention: 0 something printed (--list and --csv: always, when the file could
// be read, an empty one too), 1 --find or --duplicates found nothing, 2 an error, said in
// err: no catalogue at place, or one that cannot be read or is damaged.
inline constexpr int kLookupFound = 0;
inline constexpr int kLookupNothingFound = 1;
inline constexpr int kLookupError = 2;

// How many entries a catalogue may hold here, and the devices.cfg whose ENTRIES says so
// (empty when none does).
struct CatalogueLimit {
  int entries = kCatalogCapacity;
  std::filesystem::path set_in;
};

// out receives what goes to standard output, err the error message.  A file of more records
// than limit allows is refused as the screen program refuses it, with the setting named.
int RunLookup(const LookupRequest& request, const CataloguePlace& place,
              const CatalogueLimit& limit, std::string& out, std::string& err);

}  // namespace katalox::lookup
