#pragma once
// The lookup commands: read VQMkx.dbs in dir, print, and give the exit status.  They never
// write a file and never touch the terminal beyond printing.

#include <filesystem>
#include <string>

#include "lookup/lookup_request.h"

namespace katalox::lookup {

// The grep convention: 0 something printed (--list and --csv: always, when the file could
// be read, an empty one too), 1 --find found nothing, 2 an error, said in err: no catalogue
// in dir, or one that cannot be read or is damaged.
inline constexpr int kLookupFound = 0;
inline constexpr int kLookupNothingFound = 1;
inline constexpr int kLookupError = 2;

// out receives what goes to standard output, err the error message.
int RunLookup(const LookupRequest& request, const std::filesystem::path& dir, std::string& out,
              std::string& err);

}  // namespace katalox::lookup
